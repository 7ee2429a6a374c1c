#pragma once

#include <cstdio>
#include <string>

// The few file calls of the line reader, each platform's own.

// Opens a file to read its bytes; nullptr with errno set when it cannot be opened (a
// folder gives EISDIR).
std::FILE* OpenFileForReading(const std::string& path);

// True when path names a regular file (a folder does not count).
bool IsRegularFile(const std::string& path);

// Deletes a file; whether that worked is not examined.
void RemoveFile(const std::string& path);
