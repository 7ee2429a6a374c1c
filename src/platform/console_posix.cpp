/*
 * Leaves the streams untouched and passes the argument bytes through undecoded.
 */
#include "platform/console.h"

void UseStartingConsole() {}

std::vector<std::string> ProgramArguments(int argc, char** argv, const TerminalText&)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
