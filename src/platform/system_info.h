#pragma once

#include <string>

// Full path of the running executable (from /proc/self/exe).
std::string ExecutablePath();

// The folder of a path up to and including its last separator.
std::string FolderOf(const std::string& path);

// The host name up to its first dot.
std::string HostName();
