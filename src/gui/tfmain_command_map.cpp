// The command map: which handler each menu item, toolbar button, shortcut and
// control event runs, and the general error display every one of them goes through.
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "gui/tfmain.h"
#include "platform/code_page.h"
#include "platform/error_text.h"
#include "platform/system_info.h"

namespace {

// The executable's path is in the file system's encoding (UTF-8), the title rule works
// on Windows-1252 text: convert on the way in and out, so "Ä" stays one letter.
QString ErrorCaption()
{
    const QString path = QString::fromStdString(ExecutablePath());
    try {
        return FromAnsi(ApplicationTitle(ToAnsi(path)));
    } catch (const CodePageError&) {
        const QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        return name.left(1) + name.mid(1).toLower();
    }
}

bool IsWidgetFocusMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

} // namespace

bool TFMain::runGuarded(const std::function<void()>& handler)
{
    std::string message;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = tr("Unbekannter Fehler").toStdString();
    }
    // Error texts are UTF-8 (paths in them are file-system bytes, which are UTF-8 too).
    dialogs().ShowError(ErrorCaption(), QString::fromStdString(ErrorDisplayText(message)));
    return false;
}

void TFMain::bindTrigger(QAction* action, void (TFMain::*handler)())
{
    connect(action, &QAction::triggered, this,
            [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

void TFMain::bindClick(QToolButton* button, void (TFMain::*handler)())
{
    connect(button, &QToolButton::clicked, this,
            [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

void TFMain::bindCommands()
{
    bindTrigger(Beenden1, &TFMain::Beenden1Click);
    bindTrigger(NeueIPKonfiguration1, &TFMain::neuIPEintrag1Click);
    bindTrigger(neuIPEintrag1, &TFMain::neuIPEintrag1Click);
    bindTrigger(NeuerKnoten2, &TFMain::neuKnoten1Click);
    bindTrigger(neuKnoten1, &TFMain::neuKnoten1Click);
    bindTrigger(Eintragspeichern1, &TFMain::SaveEintragClick);
    bindTrigger(titelbearbeiten1, &TFMain::titelbearbeiten1Click);
    bindTrigger(Hinweisbearbeiten1, &TFMain::setHinweisClick);
    bindTrigger(ipconfig, &TFMain::ipconfigClick);
    bindTrigger(IPnderungdurchfhren1, &TFMain::setIPClick);
    bindTrigger(KarteaufDHCPumstellen1, &TFMain::btnDHCPClick);
    bindTrigger(Info1, &TFMain::Info1Click);

    bindClick(setIP, &TFMain::setIPClick);
    bindClick(btnDHCP, &TFMain::btnDHCPClick);
    bindClick(bntIPCONFIG, &TFMain::ipconfigClick);
    bindClick(ToolButton1, &TFMain::ToolButton1Click);
    bindClick(SaveEintrag, &TFMain::SaveEintragClick);
    bindClick(setHinweis, &TFMain::setHinweisClick);

    tree->clickHandler = [this] { runGuarded([this] { treeClick(); }); };
    tree->editedHandler = [this](QTreeWidgetItem* item, const QString& text) {
        return runGuarded([this, item, &text] { treeEdited(item, text); });
    };
    connect(ip, &QLineEdit::textChanged, this, [this] { runGuarded([this] { ipChange(); }); });
    // Shortcuts must win over the focused control: a control may claim a key for
    // itself before the shortcut sees it (which keys depends on the control, the Qt
    // version and the platform's key bindings). The IP field's exit is seen here too.
    // See eventFilter.
    qApp->installEventFilter(this);
}

bool TFMain::isWindowShortcut(const QKeyEvent& event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const QAction* action : actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

bool TFMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && isWindowShortcut(static_cast<QKeyEvent&>(*event))) {
            event->ignore();
            return true;
        }
    } else if (watched == ip && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window by Tab, Shift+Tab or a click;
        // not a menu, a toolbar button or another window taking the focus.
        const QWidget* next = QApplication::focusWidget();
        if (IsWidgetFocusMove(static_cast<QFocusEvent*>(event)->reason()) && next && next != ip &&
            next->window() == this)
            runGuarded([this] { ipExit(); });
    }
    return QMainWindow::eventFilter(watched, event);
}
