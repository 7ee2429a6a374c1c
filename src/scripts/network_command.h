#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scripts/script_error.h"
#include "scripts/script_output.h"
#include "scripts/script_session.h"

// The two network commands that the window and the command line offer: a change of
// the adapter's configuration followed by the read-back of what it left, and a
// read-back alone. Each is one call that returns what happened; the front-ends only
// put the result into words.

// How one script of a command ended.
enum class ScriptOutcome {
    NotRun,    // it was not started (an earlier step failed)
    Succeeded, // exit status 0
    Failed,    // a non-zero exit status (see exitStatus)
    Unknown,   // it ran on after its marker beyond the grace time
    Error,     // it did not run to its marker: see NetworkCommandResult::failure
};

struct ScriptStep {
    ScriptOutcome outcome = ScriptOutcome::NotRun;
    std::optional<int> exitStatus;
};

// Why a command ended early: a script that could not run (kind set) or an output
// file that could not be read (kind empty). message is German, UTF-8.
struct CommandFailure {
    std::optional<ScriptError::Kind> kind;
    std::string message;
};

struct NetworkCommandResult {
    ScriptStep change;   // NotRun for a read-back alone
    ScriptStep readBack; // runs after every change whose script has ended
    ScriptOutput output; // what the read-back left in "ip.txt", bounded
    std::optional<CommandFailure> failure;
};

enum class CommandStage { Changing, ReadingBack };

struct NetworkCommandSettings {
    std::uint64_t boundMs = 120000;            // longest wait for each script (and for one that ran on)
    std::function<void()> processEvents;       // called during every wait; may be empty
    std::function<void(CommandStage)> onStage; // before each script, so the front-end can show it; may be empty
};

// The scripts run from scriptPath and leave their marker and output in vbsPath (see
// ProgramFolders; in a portable folder both are the same vbs/ folder).

// The change with arguments (SetIpScriptArguments or SetDhcpScriptArguments), then the
// read-back of adapter, holding the script folder over both. After a change whose
// script ran on after its marker, the read-back waits (up to boundMs) until that
// script has ended; when it has not, nothing more runs. A change that did not run to
// its marker is not read back.
NetworkCommandResult RunChange(ScriptSession& session, const std::string& scriptPath, const std::string& vbsPath,
                               const std::vector<std::string>& arguments, const std::string& adapter,
                               const NetworkCommandSettings& settings);

// The read-back of adapter alone: deletes an output left by an earlier run, runs the
// script and reads its output.
NetworkCommandResult RunReadBack(ScriptSession& session, const std::string& scriptPath, const std::string& vbsPath,
                                 const std::string& adapter, const NetworkCommandSettings& settings);
