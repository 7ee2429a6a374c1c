// Running the network scripts: handlers of the main window.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>

#include "adapters/adapter_file.h"
#include "gui/status_bar.h"
#include "gui/tfmain.h"
#include "platform/code_page.h"
#include "platform/text_file.h"
#include "scripts/script_arguments.h"
#include "scripts/script_session.h"

namespace {

constexpr int kProgressPanel = 1;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A close asked for by the user (title bar, system menu); popups and tool tips
// still close themselves.
bool IsUserClose(QObject* watched)
{
    Qt::WindowType type = Qt::Widget;
    if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
        type = widget->windowType();
    else if (const auto* window = qobject_cast<QWindow*>(watched))
        type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

// Drops the user's input to the program while a script runs: the command that runs
// must finish its steps before another one can start, and input is not queued
// either, since it would start that command right after. Painting goes on.
class InputBlocker final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept(); // the key belongs to no shortcut; its key press is dropped next
            return true;
        case QEvent::Close:
            if (!IsUserClose(watched))
                return false;
            event->ignore();
            return true;
        default:
            return IsUserInput(event->type());
        }
    }
};

// While it lives: the wait cursor shows and user input is dropped.
class BusyScope {
public:
    BusyScope()
    {
        qApp->installEventFilter(&m_blocker);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QGuiApplication::restoreOverrideCursor();
        qApp->removeEventFilter(&m_blocker);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    InputBlocker m_blocker;
};

// While another instance has the script folder: the window repaints, input waits.
void RepaintOnly()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool HasAdapterSlot(int index)
{
    return index >= 0 && index < kMaxAdapters;
}

// Appends every line of the read-back output to the log and deletes the file; a
// missing file adds nothing. A failing read ends here with the lines so far shown
// and the file kept.
void AppendOutput(QPlainTextEdit& log, const std::string& path)
{
    if (!FileExists(path))
        return;
    TextFileReader file(path);
    while (!file.AtEnd())
        log.appendPlainText(FromAnsi(file.ReadLine()));
    file.Close();
    DeleteFileQuietly(path);
}

} // namespace

void TFMain::WaitForScript()
{
    BusyScope busy;
    const auto boundMs = static_cast<std::uint64_t>(std::max(scriptTimeoutMs, 0));
    ScriptSession::Current().Wait(VbsPath, boundMs, [] { QCoreApplication::processEvents(); });
}

void TFMain::ApplyConfig(bool statisch)
{
    const int k = Adapter->ItemIndex();
    if (!HasAdapterSlot(k)) {
        Status->setPanelText(kProgressPanel, tr("Kein Netzwerk-Adapter ausgewählt"));
        return;
    }
    // Built before anything shows, so a field Windows-1252 cannot hold changes nothing.
    const std::vector<std::string> arguments =
        statisch ? SetIpScriptArguments(VbsPath, ToAnsi(ip->text()), ToAnsi(subnet->text()), ToAnsi(gw->text()),
                                        ToAnsi(DNS->text()), Adapters[k])
                 : SetDhcpScriptArguments(VbsPath, Adapters[k]);
    const ScriptFolderHold hold(VbsPath, RepaintOnly); // over the change and its read-back
    const QString changing = tr("Konfiguration wird geändert...");
    Status->setPanelText(kProgressPanel, changing);
    Protokoll->clear();
    Protokoll->appendPlainText(changing);
    Protokoll->repaint();
    ScriptSession::Current().Start(VbsPath, arguments);
    WaitForScript();
    ShowIPConfig();
    Status->setPanelText(kProgressPanel, tr("Änderung durchgeführt!"));
}

void TFMain::ShowIPConfig()
{
    const int k = Adapter->ItemIndex();
    if (!HasAdapterSlot(k)) {
        Status->setPanelText(kProgressPanel, tr("Kein Netzwerk-Adapter ausgewählt"));
        return;
    }
    const ScriptFolderHold hold(VbsPath, RepaintOnly); // until ip.txt is read
    Protokoll->clear();
    Protokoll->appendPlainText(tr("Lese IP-Konfiguration"));
    Protokoll->appendPlainText(QString());
    // An output file left by an earlier read-back (one whose read failed) must not be
    // shown as this run's result.
    DeleteFileQuietly(VbsPath + kIpConfigFile);
    ScriptSession::Current().Start(VbsPath, GetIpConfigScriptArguments(VbsPath, Adapters[k]));
    WaitForScript();
    AppendOutput(*Protokoll, VbsPath + kIpConfigFile);
}

void TFMain::setIPClick()
{
    ApplyConfig(true);
}

void TFMain::btnDHCPClick()
{
    ApplyConfig(false);
}

void TFMain::ipconfigClick()
{
    ShowIPConfig();
}
