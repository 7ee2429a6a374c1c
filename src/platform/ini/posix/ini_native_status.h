#pragma once

#include <sys/stat.h>

// What the system tells of a file: on POSIX systems its stat record.
using IniNativeStatus = struct stat;
