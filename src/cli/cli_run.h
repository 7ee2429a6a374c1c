#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "library/program_folders.h"
#include "platform/terminal_text.h"

class ScriptSession;

// Where a command runs: the program's folders (config.ini, the adapter file, the scripts
// and their output; see ChooseProgramFolders), the computer's name and the terminal's
// character set.
struct CliEnvironment {
    // Asked only by the commands that read the files, so that --help, --version and a
    // wrong command line work even where no folder can be used. A ProgramFolderError it
    // raises ends the command with its message and OtherError.
    std::function<ProgramFolders()> folders;
    std::string pcName;
    TerminalText terminal{"UTF-8"};
    std::uint64_t scriptTimeoutMs = 120000; // bound of the wait for a script's marker, as in the window
};

// Runs the one command of a call from the terminal (arguments after the program's
// name, as the terminal's bytes) and returns its exit status (cli/exit_status.h).
// Results go to out, messages on failures to err, both in the terminal's character
// set. Every check of the arguments and files comes before the first result. A
// failed write to out does not stop a command that has begun (a change runs on to
// its read-back): the command ends with OutputNotWritten unless it failed otherwise
// anyway, and says so on err. Reads the library and the adapter file and never
// writes either; runs scripts through session.
int RunCommandLine(const std::vector<std::string>& arguments, const CliEnvironment& environment, ScriptSession& session,
                   std::ostream& out, std::ostream& err);
