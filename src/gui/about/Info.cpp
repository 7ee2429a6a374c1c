#include "gui/about/Info.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "about/revision_text.h"
#include "gui/about/bevel.h"
#include "gui/about/shape.h"
#include "gui/pictures.h"

namespace {

constexpr int kFormWidth = 258;
constexpr int kFormHeight = 88;
constexpr int kRevisionRight = 246; // the date grows to the left from here
constexpr int kRevisionTop = 40;

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);

// Labels, the line and the icon lie above the face and take the mouse themselves,
// so a press on them must neither close the window nor reach it.
class MouseEater final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();
            return true;
        default:
            return false;
        }
    }
};

QFont arial(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* transparentLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

} // namespace

TFinfo::TFinfo(const std::string& executablePath, QWidget* parent, const std::string& timeLocale)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    createComponents();
    FormCreate(executablePath, timeLocale);
}

void TFinfo::createComponents()
{
    setObjectName(QStringLiteral("Finfo"));
    setWindowTitle(QStringLiteral("Tavolin"));
    setFont(QFont(QStringLiteral("Sans Serif"), 8));
    setFixedSize(kFormWidth, kFormHeight);
    setModal(true);
    // Each use gets a fresh window; exec() deletes it once its loop has ended.
    setAttribute(Qt::WA_DeleteOnClose);

    Shape1 = new Shape(this);
    Shape1->setGeometry(0, 0, 252, 87);
    Shape1->setBrushColor(kSilver);
    Shape1->setCornerSize(21);
    connect(Shape1, &Shape::mouseDown, this, &TFinfo::Shape1MouseDown);

    createTitle();
    createTexts();
    createIcon();

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setGeometry(10, 55, 75, 25);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    makeComponentsTakeTheMouse();
}

void TFinfo::createTitle()
{
    QFont titleFont = arial(19);
    titleFont.setBold(true);
    const QString title = QStringLiteral("Tavolin");
    Label3 = transparentLabel(title, titleFont, Qt::black, this);
    Label3->move(76, 11);
    Label1 = transparentLabel(title, titleFont, Qt::blue, this);
    Label1->move(75, 10);

    Bevel1 = new Bevel(this);
    Bevel1->setGeometry(65, 35, 181, 11);
}

void TFinfo::createTexts()
{
    Label2 = transparentLabel(tr("Ohne Gewähr"), arial(11), palette().color(QPalette::WindowText), this);
    Label2->move(145, 55);

    QFont italic = arial(11);
    italic.setItalic(true);
    revision = transparentLabel(QStringLiteral("revision"), italic, kGrey, this);
    revision->setAlignment(Qt::AlignRight | Qt::AlignTop);
    placeRevision();
}

void TFinfo::createIcon()
{
    Panel2 = new QFrame(this);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->setGeometry(5, 10, 36, 36);

    Image1 = new QLabel(Panel2);
    Image1->setGeometry(1, 1, 32, 32);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(ApplicationIcon().pixmap(32, 32));
}

void TFinfo::makeComponentsTakeTheMouse()
{
    auto* eater = new MouseEater(this);
    const QList<QWidget*> inert = {Label3, Label1, Bevel1, Label2, revision, Panel2, Image1};
    for (QWidget* widget : inert) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        widget->installEventFilter(eater);
    }
}

void TFinfo::placeRevision()
{
    revision->adjustSize();
    revision->move(kRevisionRight - revision->width(), kRevisionTop);
}

void TFinfo::FormCreate(const std::string& executablePath, const std::string& timeLocale)
{
    revision->setText(RevisionText(executablePath, timeLocale));
    placeRevision();
    // Only the shape and the controls are drawn; what lies outside the rounded
    // rectangle shows whatever is behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Without a compositing manager (plain X11 window managers, remote sessions) the
    // unpainted parts would show black: the window is cut to the shape there. With one,
    // the cut costs only the smoothing of the corners' outer edge.
    setMask(Shape1->region().translated(Shape1->pos()));
    centreOnDesktop();
}

void TFinfo::centreOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect desktop = screen->virtualGeometry();
    move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
}

void TFinfo::FormClick()
{
    done(QDialog::Rejected);
}

void TFinfo::Shape1MouseDown()
{
    done(QDialog::Rejected);
}

void TFinfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFinfo::mousePressEvent(QMouseEvent* event)
{
    // The mask cuts the rounded corners away on screen; a press that still reaches the
    // window inside the shape's rectangle (sent by a program, or from a window manager
    // that ignores masks) gets the shape's rule.
    if (Shape1->geometry().contains(event->position().toPoint())) {
        event->accept();
        emit Shape1->mouseDown(event->button());
        return;
    }
    // Accepting the press makes the window receive its release: a click.
    event->accept();
}

void TFinfo::mouseReleaseEvent(QMouseEvent* event)
{
    // The window only gets the mouse beside the shape, as the shape and the
    // controls above it take their own presses.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        FormClick();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}
