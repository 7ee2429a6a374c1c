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
#include "scripts/network_command.h"
#include "scripts/script_arguments.h"
#include "scripts/script_output.h"
#include "scripts/script_session.h"

namespace {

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

bool HasAdapterSlot(int index)
{
    return index >= 0 && index < kMaxAdapters;
}

// Appends lines to the log in one step.
void AppendLines(QPlainTextEdit& log, const QStringList& lines)
{
    if (!lines.isEmpty())
        log.appendPlainText(lines.join(u'\n'));
}

QString WithReason(const QString& text, const CommandFailure& failure)
{
    return text + QStringLiteral(": ") + QString::fromStdString(failure.message);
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
    return m_scriptSession->Wait(VbsPath, ScriptBoundMs(), [] { QCoreApplication::processEvents(); });
}

std::uint64_t TFMain::ScriptBoundMs() const
{
    return static_cast<std::uint64_t>(std::max(scriptTimeoutMs, 0));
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
    BusyScope busy; // the whole command, the read-back included
    const NetworkCommandResult result =
        RunChange(*m_scriptSession, ScriptPath, VbsPath, arguments, Adapters[k], NetworkSettings());
    if (result.change.outcome == ScriptOutcome::Error) {
        Status->setPanelText(kProgressPanel, ChangeFailedText());
        Protokoll->appendPlainText(WithReason(ChangeFailedText(), *result.failure));
        throw std::runtime_error(result.failure->message);
    }
    ShowReadBack(result);
    const QString outcome = ChangeResultText(result.change.exitStatus);
    const bool changed = result.change.outcome == ScriptOutcome::Succeeded;
    if (!changed)
        Protokoll->appendPlainText(outcome);
    if (result.failure) {
        Status->setPanelText(kProgressPanel, changed ? ChangedButNotReadBackText() : outcome);
        throw std::runtime_error(result.failure->message); // the read-back's own log line says why
    }
    Status->setPanelText(kProgressPanel, outcome);
}

void TFMain::ShowIPConfig()
{
    const int k = Adapter->ItemIndex();
    if (!HasAdapterSlot(k)) {
        Status->setPanelText(kProgressPanel, tr("Kein Netzwerk-Adapter ausgewählt"));
        return;
    }
    BusyScope busy; // the whole command, reading its output included
    const NetworkCommandResult result =
        RunReadBack(*m_scriptSession, ScriptPath, VbsPath, Adapters[k], NetworkSettings());
    ShowReadBack(result);
    if (result.failure)
        throw std::runtime_error(result.failure->message);
}

NetworkCommandSettings TFMain::NetworkSettings()
{
    NetworkCommandSettings settings;
    settings.boundMs = ScriptBoundMs();
    settings.processEvents = [] { QCoreApplication::processEvents(); }; // input is dropped meanwhile (BusyScope)
    settings.onStage = [this](CommandStage stage) {
        Protokoll->clear();
        if (stage == CommandStage::Changing) {
            // Shown at once: both texts stay on screen while the change runs.
            const QString changing = tr("Konfiguration wird geändert...");
            Status->setPanelText(kProgressPanel, changing);
            Protokoll->appendPlainText(changing);
            Protokoll->repaint();
            return;
        }
        Protokoll->appendPlainText(tr("Lese IP-Konfiguration"));
        Protokoll->appendPlainText(QString());
    };
    return settings;
}

// The read-back's part of a result in the log: its lines, then a line for every
// outcome but success.
void TFMain::ShowReadBack(const NetworkCommandResult& result)
{
    AppendLines(*Protokoll, OutputTexts(result.output)); // also the lines read before a failure
    if (result.failure)
        Protokoll->appendPlainText(WithReason(ReadBackFailedText(), *result.failure));
    else if (result.readBack.outcome == ScriptOutcome::Failed)
        Protokoll->appendPlainText(ReadBackFailedText(result.readBack.exitStatus));
    else if (result.readBack.outcome == ScriptOutcome::Unknown)
        Protokoll->appendPlainText(ReadBackUnknownText());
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
