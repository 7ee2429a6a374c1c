#pragma once

// Sets up the process for a command in the terminal, before anything else runs:
// - SIGPIPE is ignored, so a reader that goes away (`| head -1`) never ends the
//   program in the middle of a change; the failed write is reported at the end.
// - A standard descriptor that was closed (`>&-`) is taken by /dev/null opened
//   read-only, so no file the command opens can get its number and receive the
//   results, and writes to it still fail as they should.
// The scripts started later get the default handling of SIGPIPE again (see Launcher).
void PrepareTerminalProcess();
