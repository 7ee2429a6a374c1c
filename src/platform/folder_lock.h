#pragma once

#include <string>

// An exclusive lock on a lock file in a folder, so that programs on this and on other
// computers sharing the folder take turns. It guards something in that folder: the
// folder itself (its scripts) or a file in it (a library). Only those who may write
// what it guards can open the lock file at all, so nobody else can take any lock on
// it, nor hold up those who may:
// - a new lock file gets the guarded object's group (and, for root, its owner) and is
//   readable and writable by exactly the classes (owner, group, others) that may write
//   the guarded object;
// - a lock file that anyone else could open (left by an older version or another
//   tool, or the guarded object's permissions changed), or that this user cannot open
//   although it may write the guarded object (left by root or another user), is
//   replaced by a correct one, even while someone holds it: its holder could be
//   anyone. So no run with `sudo` strands the lock.
// The lock is an fcntl lock owned by the open file (OFD), so a process that inherits
// Descriptor() keeps it until it has ended, and it reaches other computers through
// NFS and SMB. The file is opened without following a link and without waiting; a
// file that is no regular file is refused. A lock file stays in the folder unless
// its holder removes it with UnlockAndRemove.
class FolderLock {
public:
    // ReadOnly: this user may not write the guarded object's folder, or it does not
    // exist, so no lock file can be made or replaced; nor can anything this user runs
    // change what it guards. NoLocks: the file system offers no locks.
    enum class Attempt { Taken, Busy, ReadOnly, Failed, NoLocks };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    // Tries once, without waiting. `guarded` is the object whose writers may hold the
    // lock; empty means the folder of lockPath. Failed leaves the errno value in Error().
    Attempt TryLock(const std::string& lockPath, const std::string& guarded = {});
    void Unlock();
    // Removes the lock file, while still holding it, then unlocks: a waiter that then
    // gets the removed file sees that the name is gone and locks a new one. Only for a
    // lock that no started program has inherited.
    void UnlockAndRemove(const std::string& lockPath);
    int Error() const { return m_error; }
    // The lock's open file (closed on exec), or -1 when none is held.
    int Descriptor() const { return m_fd; }

private:
    Attempt OpenAndLock(const std::string& lockPath, const std::string& guarded, bool mayReplace);
    Attempt Replace(const std::string& lockPath, const std::string& guarded);
    Attempt Fail(int error);
    int m_fd = -1;
    int m_error = 0;
};
