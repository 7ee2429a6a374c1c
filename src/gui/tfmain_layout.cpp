// The main window's construction: components, menus, toolbar, status bar, layout.
#include "gui/tfmain.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/pictures.h"

namespace {

// Geometry in pixels at 96 dpi.
constexpr int kClientWidth = 486;
// QMainWindow's own size includes the menu bar, so the constructor adds the bar's height to this
// when it calls resize().
constexpr int kClientHeight = 512; // below the menu bar
constexpr int kFontPointSize = 8;  // 11 pixels high at 96 dpi
constexpr int kPanelWidth = 246;
// Panel and tree take 246 + 230 = 476 of the 486 pixels of client width; the 10 left over are the
// strip createLayout() fills with a stretch.
constexpr int kTreeWidth = 230;
constexpr int kAdapterDesignHeight = 56;
constexpr int kIPboxHeight = 135;
constexpr int kToolBarHeight = 24;
constexpr int kStandardButtonWidth = 76;
constexpr int kSeparatorWidth = 8;
constexpr int kEditWidth = 100;
// The fields in the IP box start 23 pixels apart, which leaves 2 between them; the last one ends
// at 104 + 21 = 125, inside the box's 135.
constexpr int kEditHeight = 21;

// The platform's sans-serif is wider than the face the window's absolute geometry
// was laid out for; a slightly narrower cut keeps captions clear of the fields.
QFont WindowFont()
{
    QFont font(QStringLiteral("Sans Serif"), kFontPointSize);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

// The label is placed by hand, as its parent has no layout. Without a layout nothing sizes it
// either, hence adjustSize(), which measures with the font inherited at that moment.
QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(left, top);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int left, int top)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, kEditWidth, kEditHeight);
    return edit;
}

} // namespace

// The constructors delegate in a chain: this one adds a script session of its own, the next turns
// the program folder into the set of folders, and the last alone builds the window.
TFMain::TFMain(const std::string& programFolder, QWidget* parent)
    : TFMain(programFolder, std::make_shared<ScriptSession>(), parent)
{
}

TFMain::TFMain(const std::string& programFolder, std::shared_ptr<ScriptSession> scriptSession, QWidget* parent)
    : TFMain(ProgramFolders::Portable(programFolder), std::move(scriptSession), parent)
{
}

// Builds the window but reads no data. Adapters and tree are loaded by FormShow() at the first
// show event, which relies on the paths set by FormCreate() here.
TFMain::TFMain(const ProgramFolders& folders, std::shared_ptr<ScriptSession> scriptSession, QWidget* parent)
    : QMainWindow(parent), m_dialogs(std::make_unique<QtDialogs>(this)), m_scriptSession(std::move(scriptSession)),
      m_folders(folders)
{
    // exit() leaves the event loop without sending the window a close event, so FormClose() does
    // not store the adapter choice on this way out. Beenden1Click() calls whatever function is
    // held here and skips an empty one.
    endProgram = [] { QCoreApplication::exit(0); };
    setWindowTitle(tr("Tavolin"));
    // CustomizeWindowHint switches off the default title bar controls, so just the listed ones are
    // requested; a maximize button is not among them.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Must precede createLayout(): the child widgets inherit this font, and the labels are sized
    // from it as they are made.
    setFont(WindowFont());
    // Both picture lists must be filled before the toolbar, actions and menus are made, since
    // these take their icons from them by index.
    ImageList1 = Pictures(false);
    ImageList2 = Pictures(true);
    setWindowIcon(ApplicationIcon());

    // The order matters: createMenus() uses the actions and the toolbar's ToolButton2, and
    // bindCommands() connects actions, buttons, tree and address field, so all of them must exist
    // by then.
    createLayout();
    createStatusBar();
    createToolBar();
    createActions();
    createMenus();
    bindCommands();
    resize(kClientWidth, kClientHeight + MainMenu1->heightForWidth(kClientWidth));
    // Centred after resize(), because rect() must have its final size. On a screen 1920 wide
    // starting at 0 the left edge is 959 - 242 = 717. With no screen the position is left to the
    // platform.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    tree->setFocus();
    FormCreate();
}

TFMain::~TFMain()
{
    // The child widgets are deleted later, by the base class, and can still cause events; the
    // filter must be gone before this object's members are.
    qApp->removeEventFilter(this);
    tree->editedHandler = nullptr; // a title edit still open ends unstored: the handlers' state is going
}

// Destroys the previous dialogs object at once, so it must not be called while one of that
// object's questions is open.
void TFMain::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void TFMain::createLayout()
{
    auto* central = new QWidget(this);
    Panel1 = new QWidget(central);
    Panel1->setFixedWidth(kPanelWidth);

    Adapter = new RadioGroup(tr("Netzwerk-Adapter"), Panel1);
    Adapter->setHeight(kAdapterDesignHeight);

    IPbox = new QGroupBox(tr("IP-Konfiguration"), Panel1);
    IPbox->setFixedHeight(kIPboxHeight);
    Label1 = MakeLabel(tr("IP-Adresse"), IPbox, 25, 38);
    Label2 = MakeLabel(tr("Subnet-Mask"), IPbox, 25, 61);
    Label3 = MakeLabel(tr("Gateway"), IPbox, 25, 84);
    Hinweis = new QLabel(tr("..."), IPbox);
    // Notes are typed by the user; as plain text, characters such as "<" show as they are and are
    // not taken for markup.
    Hinweis->setTextFormat(Qt::PlainText);
    Hinweis->setGeometry(10, 15, 216, 13);
    Label4 = MakeLabel(tr("DNS-Server"), IPbox, 25, 107);
    setHinweis = new QToolButton(IPbox);
    setHinweis->setText(tr("..."));
    setHinweis->setAutoRaise(true);
    setHinweis->setFocusPolicy(Qt::NoFocus);
    setHinweis->setGeometry(225, 15, 15, 15);
    ip = MakeEdit(IPbox, 95, 35);
    subnet = MakeEdit(IPbox, 95, 58);
    gw = MakeEdit(IPbox, 95, 81);
    DNS = MakeEdit(IPbox, 95, 104);
    DNS->setText(tr("192.168.0.1"));

    GroupBox1 = new QGroupBox(tr("Protokollierung"), Panel1);
    Protokoll = new QPlainTextEdit(GroupBox1);
    Protokoll->setReadOnly(true);
    // Has to follow setReadOnly(), which resets the interaction flags; this adds selecting with
    // the keyboard.
    Protokoll->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Protokoll->setFocusPolicy(Qt::StrongFocus);
    Protokoll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Protokoll->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* logLayout = new QVBoxLayout(GroupBox1);
    logLayout->setContentsMargins(2, 2, 2, 2);
    logLayout->addWidget(Protokoll);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(Adapter);
    panelLayout->addWidget(IPbox);
    // The log alone has a stretch factor, so it takes the height that the adapter group and the
    // fixed IP box leave.
    panelLayout->addWidget(GroupBox1, 1);

    tree = new ConfigTree(central);
    tree->setFixedWidth(kTreeWidth);

    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(Panel1);
    columns->addWidget(tree);
    columns->addStretch(1); // the strip right of the tree shows the background
    setCentralWidget(central);

    // Each call puts its second widget right after its first, so the pairs form one chain and must
    // stay in this order.
    QWidget::setTabOrder(Adapter, ip);
    QWidget::setTabOrder(ip, subnet);
    QWidget::setTabOrder(subnet, gw);
    QWidget::setTabOrder(gw, DNS);
    QWidget::setTabOrder(DNS, Protokoll);
    QWidget::setTabOrder(Protokoll, tree);
}

void TFMain::createStatusBar()
{
    Status = new StatusBar(this);
    setStatusBar(Status);
}

void TFMain::createToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setIconSize(QSize(kPictureSize, kPictureSize));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Otherwise a right click would reach QMainWindow's popup menu, in which the user can hide the
    // toolbar.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto makeButton = [this](const QString& caption, int picture) {
        auto* button = new QToolButton(ToolBar1);
        button->setText(caption);
        button->setIcon(ToolBarIcon(ImageList1.value(picture), ImageList2.value(picture)));
        // A button added with addWidget() does not follow the toolbar's own style setting, so it
        // is set here as well.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A click leaves the focus where it was, so using a toolbar button does not count as
        // leaving the IP field and ipExit() does not run.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(kToolBarHeight);
        ToolBar1->addWidget(button);
        return button;
    };
    setIP = makeButton(tr("IP statisch"), PictureApplyStatic);
    btnDHCP = makeButton(tr("DHCP"), PictureDhcp);
    bntIPCONFIG = makeButton(tr("IPconfig"), PictureShowConfig);
    bntIPCONFIG->setFixedWidth(kStandardButtonWidth);
    auto* separator = new QFrame(ToolBar1);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(kSeparatorWidth, kToolBarHeight - 2);
    // addWidget() returns the QAction that stands for the separator, so this member is an action
    // and not a button; visibility is changed through it.
    ToolButton5 = ToolBar1->addWidget(separator);
    // Has no click handler in bindCommands(); it works through the menu that createMenus()
    // attaches.
    ToolButton2 = makeButton(tr("Anlegen"), PictureCreate);
    // The menu opens on the press itself; it needs no arrow beside the caption.
    ToolButton2->setPopupMode(QToolButton::InstantPopup);
    ToolButton2->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    ToolButton1 = makeButton(tr("Löschen"), PictureDelete);
    SaveEintrag = makeButton(tr("Speichern"), PictureSave);
}

void TFMain::createActions()
{
    auto makeAction = [this](const QString& caption, const QKeySequence& shortcut = {}, int picture = -1) {
        auto* action = new QAction(caption, this);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        if (picture >= 0)
            action->setIcon(QIcon(ImageList1.value(picture)));
        // isWindowShortcut() searches this same list, so an action left out of it would also lose
        // its key to a focused control that claims it.
        addAction(action); // shortcuts work from anywhere in the window
        return action;
    };
    Beenden1 = makeAction(tr("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));
    NeueIPKonfiguration1 = makeAction(tr("&IP-Eintrag"));
    NeuerKnoten2 = makeAction(tr("&Knoten"));
    Eintragspeichern1 = makeAction(tr("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S), PictureSave);
    // The setShortcuts() call below replaces the key given here, which is why its list names
    // Ctrl+T again, and first.
    titelbearbeiten1 = makeAction(tr("Listen-Titel bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_T));
    // F2 renames, as in the desktop's file managers and lists; the menu shows Ctrl+T.
    titelbearbeiten1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::Key_F2)});
    Hinweisbearbeiten1 = makeAction(tr("&Hinweis bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_H));
    ipconfig = makeAction(tr("aktuelle Konfiguration anzeigen"), QKeySequence(Qt::Key_F4));
    IPnderungdurchfhren1 = makeAction(tr("&IP-Änderung durchführen"), QKeySequence(Qt::Key_F12), PictureApplyStatic);
    KarteaufDHCPumstellen1 = makeAction(tr("&Karte auf DHCP umstellen"), QKeySequence(Qt::Key_F11));
    Info1 = makeAction(tr("&Info"));
    // These two serve the toolbar's popup menu and run the same handlers as their twins in the
    // menu bar. They have no shortcut, so they are not added to the window.
    neuIPEintrag1 = new QAction(tr("IP-Eintrag"), this);
    neuKnoten1 = new QAction(tr("Knoten"), this);
}

void TFMain::createMenus()
{
    MenuNEU = new QMenu(this);
    MenuNEU->addAction(neuIPEintrag1);
    MenuNEU->addAction(neuKnoten1);
    // setMenu() does not take ownership; the menu belongs to the window, its parent.
    ToolButton2->setMenu(MenuNEU);

    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    Datei1 = MainMenu1->addMenu(tr("&Datei"));
    Datei1->addAction(Beenden1);
    Bearbeiten1 = MainMenu1->addMenu(tr("&Bearbeiten"));
    Neu1 = Bearbeiten1->addMenu(QIcon(ImageList1.value(PictureCreate)), tr("&Neu"));
    Neu1->addAction(NeueIPKonfiguration1);
    Neu1->addAction(NeuerKnoten2);
    Bearbeiten1->addSeparator(); // N1
    Bearbeiten1->addAction(Eintragspeichern1);
    Bearbeiten1->addSeparator(); // N2
    Bearbeiten1->addAction(titelbearbeiten1);
    Bearbeiten1->addAction(Hinweisbearbeiten1);
    Konfiguration1 = MainMenu1->addMenu(tr("&Konfiguration"));
    Konfiguration1->addAction(ipconfig);
    Konfiguration1->addAction(IPnderungdurchfhren1);
    Konfiguration1->addAction(KarteaufDHCPumstellen1);
    Hilfe1 = MainMenu1->addMenu(tr("&Hilfe"));
    Hilfe1->addAction(Info1);
    // Menus are windows of their own; they take the window's font too.
    for (QMenu* menu : {MenuNEU, Datei1, Bearbeiten1, Neu1, Konfiguration1, Hilfe1}) {
        // A widget that is a window does not inherit its parent's font and palette without this
        // attribute. A new menu has to be added to the list above.
        menu->setAttribute(Qt::WA_WindowPropagation);
        menu->setFont(font());
    }
}
