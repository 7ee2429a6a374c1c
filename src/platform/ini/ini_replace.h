#pragma once

#include <string>
#include <string_view>

#include <ini_native_status.h> // the platform's own, chosen by the build

// File system steps of a crash-safe INI write. Each raises std::system_error with the
// failing call's errno; the INI store turns that into IniWriteError.

// The file a path finally names after following symbolic links (also a dangling link,
// whose target is where a new file is created). A path that is no link is returned as is.
// Run as root, a link in a folder that others may write is refused (EPERM): whoever
// planted it would choose which file root writes.
std::string ResolveIniLinks(const std::string& path);

// Replaces `target` with `bytes` so that a crash at any moment leaves the old or the
// new file: a temporary file in the same folder is written, flushed to disk and renamed
// over the target, and the folder is flushed. The new file gets the old file's
// mode and group and, where allowed, its owner (`old` is null for a new file, which
// gets the usual permissions of a new file). Temporary files that killed writers of
// `target` left are removed first. Returns the new file's status.
IniNativeStatus ReplaceIniFile(const std::string& target, std::string_view bytes, const IniNativeStatus* old);

// Whether a write may replace the existing file `target` of that status. A read-only
// file stays as it is, as on Windows, although the folder would allow replacing it.
bool IniFileWritable(const std::string& target, const IniNativeStatus& status);
