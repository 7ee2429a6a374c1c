// The real dialogs of the main window.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "gui/dialogs.h"

namespace {

constexpr int kInputMaxLength = 255;
// Room in a title bar beside its caption: the window icon, the close button and the
// frame, with some to spare for window managers with larger buttons.
constexpr int kTitleBarExtra = 120;

// Dialogs are neither minimised nor maximised: a title with a close button only.
void MakeDialogFrame(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// Wide enough that the title bar shows the whole caption (its font is the window
// manager's; the application's bold font stands in for it).
int WidthForCaption(const QDialog& dialog, const QString& caption)
{
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtra;
}

// A word wider than half the screen (a long title without blanks) is cut in its middle,
// so that a message box stays within the screen; the box wraps the text between words.
// The whole title stays in the file.
QString FitToScreen(const QString& text, const QWidget& box)
{
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() / 2 : 400;
    const QFontMetrics metrics(box.font());
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (metrics.horizontalAdvance(word) > width)
            word = metrics.elidedText(word, Qt::ElideMiddle, width);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

bool QtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(m_parent);
    dialog.setInputMode(QInputDialog::TextInput);
    MakeDialogFrame(dialog);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setOkButtonText(QObject::tr("OK"));
    dialog.setCancelButtonText(QObject::tr("Abbrechen"));
    // A longer text (a note written elsewhere) shows whole: cut to the limit, "OK"
    // without a change would store the shortened text.
    dialog.setTextValue(value);
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        field->setMaxLength(std::max<int>(kInputMaxLength, static_cast<int>(value.size())));
        // The dialog's layout sets the dialog's own minimum; the field's width drives it.
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(WidthForCaption(dialog, caption) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

bool QtDialogs::AskYesNo(Kind kind, const QString& text)
{
    const bool confirmation = kind == Kind::Confirmation;
    QMessageBox box(confirmation ? QMessageBox::Question : QMessageBox::Warning,
                    confirmation ? QObject::tr("Bestätigung") : QObject::tr("Warnung"), QString(),
                    QMessageBox::NoButton, m_parent);
    MakeDialogFrame(box);
    box.setTextFormat(Qt::PlainText);
    box.setText(FitToScreen(text, box));
    QPushButton* yes = box.addButton(QObject::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QObject::tr("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes); // Enter
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::ShowError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::NoButton, m_parent);
    MakeDialogFrame(box);
    box.setTextFormat(Qt::PlainText);
    box.setText(FitToScreen(text, box));
    QPushButton* ok = box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}
