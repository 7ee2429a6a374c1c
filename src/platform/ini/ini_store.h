#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ini/ini_edit.h"

// Writes a batch of edits to the INI file at `path` as one crash-safe replace. Under
// the file's lock it reads the file as it is now (reusing the parsed copy when the
// bytes are the same), applies the edits in order, and replaces the file when its
// bytes change. Deletions that find nothing create nothing, not even the lock file.
// The new version becomes the shared parsed copy, so every IniFile on `path` sees it
// when this returns. Raises IniWriteError (and leaves the file as it was) when the
// folder is missing, the file or the folder cannot be written, or the file cannot be
// read (its other keys would be lost).
void ApplyIniEdits(const std::string& path, const std::vector<IniEdit>& edits);

class IniFileLock;

// Takes the lock that ApplyIniEdits takes for `path` and keeps it until the result is
// destroyed; ApplyIniEdits may run meanwhile on this thread (the lock is nested). A
// missing file is created empty to be locked and removed at the end when nothing was
// written. Raises IniBusyError when another process holds the lock too long and
// IniWriteError when it cannot be taken (missing folder, not a regular file).
std::unique_ptr<IniFileLock> LockIniFile(const std::string& path);
