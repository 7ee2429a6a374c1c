#pragma once

#include <cstdint>
#include <string>

#include "platform/ini/ini_cache.h"

// The platform's own steps of reading an INI file, for the cache.

// The wall-clock time in nanoseconds since 1970, the clock that stamps file times.
std::int64_t IniClockNow();

// The status of the file a path names now; false when it cannot be examined.
bool IniStatusOf(const std::string& path, IniNativeStatus& status);

enum class IniReadOutcome {
    Stable,     // the bytes belong to one version of the file
    Changing,   // the file changed while it was read, also when read again
    Missing,    // no such file
    Unreadable, // it cannot be read, or it is no regular file
};

// Reads the whole file without waiting (never for a FIFO's writer, never for a lock).
IniReadOutcome IniReadFile(const std::string& path, IniNativeStatus& status, IniFileStamp& stamp, std::string& bytes);
