#pragma once

#include <stdexcept>
#include <string>
#include <sys/stat.h>

// Raised when another process holds the lock longer than the wait allows; the INI store
// turns it into IniBusyError.
class IniLockTimeout : public std::runtime_error {
public:
    IniLockTimeout() : std::runtime_error("lock busy") {}
};

// Excludes other writers of `target`, in this and other processes and on other
// computers sharing the folder, for the object's lifetime.
//
// The lock is a whole-file fcntl write lock on the INI file itself, so anyone who may
// write the file can take it, whoever wrote it last; a separate lock file could belong
// to another user and stop everyone else. A replace gives the path a new inode, so after
// locking, the path is checked to still name the locked file, and the lock is taken again
// on the new one when it does not. fcntl locks reach other computers through NFS and SMB.
//
// No lock is needed, and none is taken, where no write can follow: a missing file when
// the caller creates nothing, or a file this user cannot open for writing (the write
// itself is then refused). A missing file that the caller may create is created empty to
// be locked, and removed again at the end when it is still empty and nothing replaced it.
// A file system that offers no locks (ENOLCK, EOPNOTSUPP) is written unlocked rather than
// not at all.
//
// A lock held by another process is waited for up to the bound set by SetIniLockWait,
// calling its hook meanwhile; then IniLockTimeout is raised. A lock taken again by the
// thread that holds it is nested: it waits for nothing, and the file stays locked until
// the outermost lock ends.
class IniFileLock {
public:
    enum class Missing { Skip, Create };

    IniFileLock(const std::string& target, Missing missing);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

private:
    enum class Attempt { Locked, Busy, Retry, Unlocked };

    void Acquire(Missing missing);
    Attempt TryOnce(Missing missing);
    int OpenTarget(Missing missing);
    void RemoveIfStillEmpty() const;

    std::string m_target;
    int m_fd = -1;
    struct stat m_locked {};
    bool m_created = false; // this lock created the file empty, as m_createdFile
    struct stat m_createdFile {};
};
