#pragma once

#include <string>

// An exclusive fcntl lock on a lock file inside a folder, so that programs on this
// and on other computers sharing the folder take turns. Every user who may write
// in the folder can take it: the file is made with the folder's group and its
// group and other write bits, and a lock file this user cannot open (left by root
// or another user) is replaced when nobody holds it. The file is opened without
// following a link, and a file that is no regular file is refused.
class FolderLock {
public:
    // ReadOnly: this user may not write in the folder, or it does not exist, so no
    // lock file can be made or replaced; nor can anything this user runs change it.
    enum class Attempt { Taken, Busy, ReadOnly, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    // Tries once, without waiting. Failed leaves the errno value in Error().
    Attempt TryLock(const std::string& lockPath);
    void Unlock();
    int Error() const { return m_error; }

private:
    Attempt OpenAndLock(const std::string& lockPath, bool mayReplace);
    Attempt ReplaceForeign(const std::string& lockPath);
    int m_fd = -1;
    int m_error = 0;
};
