#pragma once

#include <cstdio>
#include <string>

// The few file calls of the line reader, each platform's own.

// Opens a regular file to read its bytes; nullptr with errno set when it cannot be
// opened. A folder gives EISDIR, anything else that is no regular file EACCES: a FIFO
// would wait for a writer for ever, a device could wait or act on being opened.
std::FILE* OpenFileForReading(const std::string& path);

// True when path names a regular file (a folder does not count).
bool IsRegularFile(const std::string& path);

// Deletes a file; whether that worked is not examined.
void RemoveFile(const std::string& path);
