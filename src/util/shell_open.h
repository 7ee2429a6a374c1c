#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"

// The program name under which scripts are started, as on Windows.
inline constexpr const char* kScriptHost = "wscript.exe";

// What ShellOpen started: the script (or program) and its process.
struct StartedProgram {
    std::string script;
    ProcessId process = 0;
};

// Starts program with arguments and returns at once, without waiting for it.
// - An empty program starts nothing and gives no result.
// - "wscript.exe" (in any case) stands for the script host: the script file, the
//   first argument, is run itself as an executable with the remaining arguments.
//   Without a first argument there is no script, which raises LaunchError(ENOENT).
// - Any other program is run with the arguments after its own name.
// Every argument arrives as exactly one argument, unchanged; an empty value is an
// empty argument; nothing is joined, quoted or re-split and no length limit applies.
// Raises LaunchError (naming the script) when it cannot be started.
std::optional<StartedProgram> ShellOpen(const std::string& program, const std::vector<std::string>& arguments,
                                        Launcher& launcher = SystemLauncher());
