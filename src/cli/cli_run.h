#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "library/program_folders.h"
#include "platform/terminal_text.h"

// Where a command runs: the program's folders (config.ini, the adapter file, the scripts
// and their output; see ChooseProgramFolders), the computer's name and the terminal's
// character set.
struct CliEnvironment {
    ProgramFolders folders;
    std::string pcName;
    TerminalText terminal{"UTF-8"};
    std::uint64_t scriptTimeoutMs = 120000; // bound of the wait for a script's marker, as in the window
};

// Runs the one command of a call from the terminal (arguments after the program's
// name, as the terminal's bytes) and returns its exit status (cli/exit_status.h).
// Results go to out, messages on failures to err, both in the terminal's character
// set. Reads the library and the adapter file and never writes either; runs scripts
// through ScriptSession::Current().
int RunCommandLine(const std::vector<std::string>& arguments, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err);
