#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// File system steps of a crash-safe INI write. Each raises std::system_error with the
// failing call's errno; the INI store turns that into IniWriteError.

// The file a path finally names after following symbolic links (also a dangling link,
// whose target is where a new file is created). A path that is no link is returned as is.
std::string ResolveIniLinks(const std::string& path);

// Replaces `target` with `bytes` so that a crash at any moment leaves the old or the
// new file: a temporary file in the same folder is written, flushed to disk and renamed
// over the target, and the folder is flushed. The new file gets the old file's
// permission bits and, where allowed, its owner (`old` is null for a new file, which
// gets the usual permissions of a new file). Returns the new file's status.
struct stat ReplaceIniFile(const std::string& target, std::string_view bytes, const struct stat* old);

// Excludes other writers of `target`, in this and other processes and on other
// computers sharing the folder, for the object's lifetime. The lock is a whole-file
// fcntl write lock on a hidden lock file beside the target (".<name>.lock"), which is
// never replaced or removed: a lock on the INI file itself would be lost with its inode
// at every replace, and readers, who never lock, are not disturbed by it. fcntl locks
// reach other computers through NFS and SMB. A file system that offers no locks
// (ENOLCK, EOPNOTSUPP) is written unlocked rather than not at all. A lock taken again by
// the thread that holds it is nested: it waits for nothing, and the file stays locked
// until the outermost lock ends.
class IniFileLock {
public:
    explicit IniFileLock(const std::string& target);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

private:
    void Acquire();

    std::string m_target;
    int m_fd = -1;
};
