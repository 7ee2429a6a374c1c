#include "scripts/network_command.h"

#include "platform/text_file.h"
#include "scripts/script_arguments.h"

namespace {

void Announce(const NetworkCommandSettings& settings, CommandStage stage)
{
    if (settings.onStage)
        settings.onStage(stage);
}

ScriptOutcome OutcomeOf(const std::optional<int>& status)
{
    if (!status)
        return ScriptOutcome::Unknown;
    return *status == 0 ? ScriptOutcome::Succeeded : ScriptOutcome::Failed;
}

// Starts the script and waits for its marker; a ScriptError ends the step as Error.
ScriptStep RunScript(ScriptSession& session, const std::string& vbsPath, const std::vector<std::string>& arguments,
                     const NetworkCommandSettings& settings, std::optional<CommandFailure>& failure)
{
    try {
        session.Start(vbsPath, arguments, settings.processEvents);
        const std::optional<int> status = session.Wait(vbsPath, settings.boundMs, settings.processEvents);
        return {OutcomeOf(status), status};
    } catch (const ScriptError& error) {
        failure = CommandFailure{error.kind(), error.what()};
        return {ScriptOutcome::Error, std::nullopt};
    }
}

// A script that ran on after its marker still holds the folder: nothing else may
// run or be read until it has ended.
bool AwaitScriptThatRunsOn(ScriptSession& session, const std::string& vbsPath, const NetworkCommandSettings& settings,
                           std::optional<CommandFailure>& failure)
{
    if (session.WaitForEnd(vbsPath, settings.boundMs, settings.processEvents))
        return true;
    const ScriptError error = ScriptError::StillRunning(session.StillRunning().value_or(std::string()));
    failure = CommandFailure{error.kind(), error.what()};
    return false;
}

void ReadBackHeld(ScriptSession& session, const std::string& scriptPath, const std::string& vbsPath,
                  const std::string& adapter, const NetworkCommandSettings& settings, NetworkCommandResult& result)
{
    Announce(settings, CommandStage::ReadingBack);
    const std::string outputFile = vbsPath + kIpConfigFile;
    // An output left by an earlier read-back must not pass for this one's.
    DeleteFileQuietly(outputFile);
    result.readBack =
        RunScript(session, vbsPath, GetIpConfigScriptArguments(scriptPath, vbsPath, adapter), settings, result.failure);
    if (result.readBack.outcome == ScriptOutcome::Error)
        return;
    if (result.readBack.outcome == ScriptOutcome::Unknown &&
        !AwaitScriptThatRunsOn(session, vbsPath, settings, result.failure))
        return;
    try {
        ReadScriptOutput(outputFile, result.output);
    } catch (const InOutError& error) {
        result.failure = CommandFailure{std::nullopt, error.what()};
    }
}

// Holds the folder; a folder that stays busy or cannot be locked ends the command.
template <typename Body>
NetworkCommandResult Held(ScriptSession& session, const std::string& vbsPath, const NetworkCommandSettings& settings,
                          ScriptStep NetworkCommandResult::*firstStep, Body body)
{
    NetworkCommandResult result;
    try {
        const ScriptFolderHold hold(vbsPath, settings.processEvents, session);
        body(result);
    } catch (const ScriptError& error) {
        result.*firstStep = {ScriptOutcome::Error, std::nullopt};
        result.failure = CommandFailure{error.kind(), error.what()};
    }
    return result;
}

} // namespace

NetworkCommandResult RunChange(ScriptSession& session, const std::string& scriptPath, const std::string& vbsPath,
                               const std::vector<std::string>& arguments, const std::string& adapter,
                               const NetworkCommandSettings& settings)
{
    Announce(settings, CommandStage::Changing);
    return Held(session, vbsPath, settings, &NetworkCommandResult::change, [&](NetworkCommandResult& result) {
        result.change = RunScript(session, vbsPath, arguments, settings, result.failure);
        if (result.change.outcome == ScriptOutcome::Error)
            return;
        if (result.change.outcome == ScriptOutcome::Unknown &&
            !AwaitScriptThatRunsOn(session, vbsPath, settings, result.failure))
            return;
        // Also after a failed change: it shows the state the adapter is left in, and the
        // scripts put the reason of their failure at its top.
        ReadBackHeld(session, scriptPath, vbsPath, adapter, settings, result);
    });
}

NetworkCommandResult RunReadBack(ScriptSession& session, const std::string& scriptPath, const std::string& vbsPath,
                                 const std::string& adapter, const NetworkCommandSettings& settings)
{
    return Held(session, vbsPath, settings, &NetworkCommandResult::readBack, [&](NetworkCommandResult& result) {
        ReadBackHeld(session, scriptPath, vbsPath, adapter, settings, result);
    });
}
