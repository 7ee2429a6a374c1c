#pragma once

#include <string>
#include <vector>

#include "platform/terminal_text.h"

// The terminal a command runs in.

// Connects standard output and error to the console the program was started from when
// they lead nowhere: a Windows program with a window gets no console of its own.
// Output that is redirected (a pipe, a file) stays so. Does nothing on Linux.
void UseStartingConsole();

// The program's arguments after its name, as TerminalText::DecodeName reads them: on
// Linux the locale's bytes; on Windows UTF-8, read whole from the wide command line (the
// narrow argv holds the ANSI code page, the console another, and neither holds every
// character of a title or a folder).
std::vector<std::string> ProgramArguments(int argc, char** argv, const TerminalText& terminal);
