#pragma once

#include <stdexcept>
#include <string>

#include "platform/folder_lock.h"

// Raised when another process holds the lock longer than the wait allows; the INI store
// turns it into IniBusyError.
class IniLockTimeout : public std::runtime_error {
public:
    IniLockTimeout() : std::runtime_error("lock busy") {}
};

// Excludes other writers of `target`, in this and other processes and on other
// computers sharing the folder, for the object's lifetime.
//
// The lock is a FolderLock on the hidden lock file ".<name>.lock" beside the target,
// guarded by the target: only those who may write the target can open that file, so a
// user who may only read the target cannot make a writer wait, and anyone who may
// write it can take the lock, whoever wrote last (a run with `sudo` included). The
// target itself is never locked: anyone who may read it could hold a lock on it.
//
// No lock is needed, and none is taken, where no write can follow: a missing target
// when the caller creates nothing, or a target this user cannot write (the write
// itself is then refused). A missing target that the caller may create is guarded by
// its folder until it exists. A file system that offers no locks (ENOLCK,
// EOPNOTSUPP) is written unlocked rather than not at all. The holder removes the lock
// file when it is done, so none stays beside the target.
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

    // The lock file that guards target.
    static std::string LockFileOf(const std::string& target);

private:
    // Whether a write can follow, and so whether a lock is needed, and what it guards:
    // the target, or its folder while the target is missing. Asked of the platform.
    enum class Need { None, Guard, GuardFolder };
    static Need NeedOf(const std::string& target, Missing missing);

    void Acquire(Missing missing);

    std::string m_target;
    FolderLock m_lock;
};
