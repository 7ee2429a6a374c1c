#pragma once

// The separator of this platform's paths: "/" on Linux, "\" on Windows. Folders the
// program builds end in it, as the scripts receive them.
extern const char kPathSeparator[2];
