// Running the network scripts: handlers of the main window.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "adapters/adapter_file.h"
#include "gui/status_bar.h"
#include "gui/tfmain.h"
#include "platform/code_page.h"
#include "platform/text_file.h"
#include "scripts/change_outcome.h"
#include "scripts/script_arguments.h"
#include "scripts/script_output.h"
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
        // Input that arrived during work done without handling events (reading a long
        // output) is still queued: it is dropped here too, or it would start a command
        // right after this one.
        QCoreApplication::processEvents();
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

// Appends the read-back output to the log in one step, with a closing line when it
// was cut at the bound.
void AppendOutput(QPlainTextEdit& log, const ScriptOutput& output)
{
    if (output.lines.empty() && !output.cut)
        return;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(output.lines.size()) + 1);
    for (const std::string& line : output.lines)
        lines.append(FromAnsi(line));
    if (output.cut)
        lines.append(QCoreApplication::translate("TFMain", "[Ausgabe nach %1 Zeilen abgeschnitten; der Rest wird "
                                                           "nicht angezeigt.]")
                         .arg(output.lines.size()));
    log.appendPlainText(lines.join(u'\n'));
}

// A field that Windows-1252 cannot hold, named for what the user was doing.
std::string ScriptArgument(const QString& text)
{
    try {
        return ToAnsi(text);
    } catch (const CodePageError& error) {
        throw std::runtime_error(
            QCoreApplication::translate("TFMain", "Die Änderung kann nicht durchgeführt werden: das Zeichen %1 "
                                                  "gehört nicht zum Zeichensatz Windows-1252.")
                .arg(CharacterLabel(error.Character()))
                .toStdString());
    }
}

} // namespace

std::optional<int> TFMain::WaitForScript()
{
    BusyScope busy;
    const auto boundMs = static_cast<std::uint64_t>(std::max(scriptTimeoutMs, 0));
    return ScriptSession::Current().Wait(VbsPath, boundMs, [] { QCoreApplication::processEvents(); });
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
        statisch ? SetIpScriptArguments(ScriptPath, VbsPath, ScriptArgument(ip->text()), ScriptArgument(subnet->text()),
                                        ScriptArgument(gw->text()), ScriptArgument(DNS->text()), Adapters[k])
                 : SetDhcpScriptArguments(ScriptPath, VbsPath, Adapters[k]);
    BusyScope busy;                                    // the whole command, the read-back included
    const ScriptFolderHold hold(VbsPath, RepaintOnly); // over the change and its read-back
    const QString changing = tr("Konfiguration wird geändert...");
    Status->setPanelText(kProgressPanel, changing);
    Protokoll->clear();
    Protokoll->appendPlainText(changing);
    Protokoll->repaint();
    std::optional<int> status;
    try {
        ScriptSession::Current().Start(VbsPath, arguments);
        status = WaitForScript();
    } catch (const std::exception& error) {
        Status->setPanelText(kProgressPanel, ChangeFailedText());
        Protokoll->appendPlainText(ChangeFailedText() + QStringLiteral(": ") + QString::fromStdString(error.what()));
        throw;
    }
    // The read-back runs after a failed change too: it shows the state the adapter is
    // left in, and the scripts put the reason of their failure at its top.
    const QString outcome = ChangeResultText(status);
    try {
        ShowIPConfig();
    } catch (const std::exception&) {
        const bool changed = ChangeResultOf(status) == ChangeResult::Succeeded;
        Status->setPanelText(kProgressPanel, changed ? ChangedButNotReadBackText() : outcome);
        throw; // the read-back's own log line says why
    }
    if (ChangeResultOf(status) != ChangeResult::Succeeded)
        Protokoll->appendPlainText(outcome);
    Status->setPanelText(kProgressPanel, outcome);
}

void TFMain::ShowIPConfig()
{
    const int k = Adapter->ItemIndex();
    if (!HasAdapterSlot(k)) {
        Status->setPanelText(kProgressPanel, tr("Kein Netzwerk-Adapter ausgewählt"));
        return;
    }
    BusyScope busy;                                    // the whole command, reading its output included
    const ScriptFolderHold hold(VbsPath, RepaintOnly); // until ip.txt is read
    Protokoll->clear();
    Protokoll->appendPlainText(tr("Lese IP-Konfiguration"));
    Protokoll->appendPlainText(QString());
    // An output file left by an earlier read-back (one whose read failed) must not be
    // shown as this run's result.
    DeleteFileQuietly(VbsPath + kIpConfigFile);
    ScriptOutput output;
    std::optional<int> status;
    try {
        ScriptSession::Current().Start(VbsPath, GetIpConfigScriptArguments(ScriptPath, VbsPath, Adapters[k]));
        status = WaitForScript();
        ReadScriptOutput(VbsPath + kIpConfigFile, kMaxOutputLines, output);
    } catch (const std::exception& error) {
        AppendOutput(*Protokoll, output); // the lines read before the failure
        Protokoll->appendPlainText(ReadBackFailedText() + QStringLiteral(": ") + QString::fromStdString(error.what()));
        throw;
    }
    AppendOutput(*Protokoll, output);
    if (status && *status != 0)
        Protokoll->appendPlainText(ReadBackFailedText(status));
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
