#pragma once

#include <string>

// Full path of the running executable (from /proc/self/exe), as the file system's
// bytes; also after the file was replaced or removed while the program runs, without
// the kernel's " (deleted)" mark. Raises std::runtime_error with a German message
// when it cannot be read.
std::string ExecutablePath();

// A path that names the running executable's own file, as it was started, even when
// another file has since taken its name: for its date.
std::string RunningExecutableFile();

// The folder of a path up to and including its last separator; "./" (the current
// folder) when the path has no separator. A name appended to it names a file there.
std::string FolderOf(const std::string& path);

// The host name up to its first dot. When the kernel gives no name (the call
// fails, or the name is empty or starts with a dot) the result is "localhost".
std::string HostName();
