#include "cli/terminal_process.h"

// Windows has no SIGPIPE, and a program started without standard handles gets its
// console through UseStartingConsole; nothing more to prepare.
void PrepareTerminalProcess() {}
