#include "platform/folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_info.h"

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Read and write for each class (owner, group, others) that may write the guarded object.
mode_t AllowedBits(const struct stat& guarded)
{
    mode_t bits = 0600;
    if (guarded.st_mode & S_IWGRP)
        bits |= 0060;
    if (guarded.st_mode & S_IWOTH)
        bits |= 0006;
    return bits;
}

// Whether someone who may not write the guarded object could open the lock file.
bool OpenToOthers(const struct stat& lock, const struct stat& guarded)
{
    const mode_t allowed = AllowedBits(guarded);
    if ((lock.st_mode & 0066 & ~allowed) != 0)
        return true;
    const bool groupMayOpen = (lock.st_mode & 0060) != 0;
    return groupMayOpen && lock.st_gid != guarded.st_gid && (allowed & 0006) == 0;
}

// A new lock file belongs to the guarded object's group (and, for root, to its owner).
void ShareLike(int fd, const struct stat& guarded)
{
    const uid_t owner = geteuid() == 0 ? guarded.st_uid : static_cast<uid_t>(-1);
    (void)!fchown(fd, owner, guarded.st_gid); // not a member of that group: the group bits stay off
    struct stat now {};
    const bool groupIsGuarded = fstat(fd, &now) == 0 && now.st_gid == guarded.st_gid;
    mode_t bits = AllowedBits(guarded);
    if (!groupIsGuarded && (bits & 0006) == 0)
        bits &= ~0060;
    (void)fchmod(fd, bits);
}

bool IsReadOnly(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

bool GuardedStatus(const std::string& lockPath, const std::string& guarded, struct stat& status)
{
    return stat((guarded.empty() ? FolderOf(lockPath) : guarded).c_str(), &status) == 0;
}

// Opened rather than stat'ed, so that a network file system looks the name up again.
bool StillNamed(int fd, const std::string& path)
{
    const int named = open(path.c_str(), O_RDONLY | kOpenFlags);
    if (named < 0)
        return false;
    struct stat opened {
    }, now{};
    const bool same = fstat(fd, &opened) == 0 && fstat(named, &now) == 0 && opened.st_dev == now.st_dev &&
                      opened.st_ino == now.st_ino;
    close(named);
    return same;
}

enum class LockResult { Locked, Busy, NoLocks, Failed };

LockResult LockWhole(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // Owned by the open file, so that a started script inheriting it keeps it, and no
    // other descriptor of this process releases it by closing. Kernels before 3.15
    // only know process locks.
    int command = F_OFD_SETLK;
    while (fcntl(fd, command, &whole) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL && command == F_OFD_SETLK) {
            command = F_SETLK;
            continue;
        }
        if (errno == EAGAIN || errno == EACCES)
            return LockResult::Busy;
        return errno == ENOLCK || errno == EOPNOTSUPP ? LockResult::NoLocks : LockResult::Failed;
    }
    return LockResult::Locked;
}

} // namespace

void FolderLock::Unlock()
{
    if (m_fd >= 0)
        close(m_fd); // ends the lock unless a started program still holds the open file
    m_fd = -1;
}

void FolderLock::UnlockAndRemove(const std::string& lockPath)
{
    if (m_fd >= 0 && StillNamed(m_fd, lockPath))
        (void)unlink(lockPath.c_str());
    Unlock();
}

FolderLock::Attempt FolderLock::Fail(int error)
{
    m_error = error;
    return IsReadOnly(error) ? Attempt::ReadOnly : Attempt::Failed;
}

FolderLock::Attempt FolderLock::TryLock(const std::string& lockPath, const std::string& guarded)
{
    if (m_fd >= 0)
        return Attempt::Taken;
    // A file replaced between the open and the lock is locked again under its new self.
    for (int round = 0; round < 5; ++round) {
        const Attempt attempt = OpenAndLock(lockPath, guarded, true);
        if (attempt != Attempt::Taken || StillNamed(m_fd, lockPath))
            return attempt;
        Unlock();
    }
    // Replaced every time: others are taking and releasing it, so the caller waits.
    m_error = EAGAIN;
    return Attempt::Busy;
}

FolderLock::Attempt FolderLock::OpenAndLock(const std::string& lockPath, const std::string& guarded, bool mayReplace)
{
    struct stat guardedStatus {};
    if (!GuardedStatus(lockPath, guarded, guardedStatus))
        return Fail(errno);
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
    if (fd >= 0) {
        ShareLike(fd, guardedStatus);
    } else if (errno == EEXIST) {
        fd = open(lockPath.c_str(), O_RDWR | kOpenFlags);
        if (fd < 0 && (errno == EACCES || errno == EPERM) && mayReplace)
            return Replace(lockPath, guarded);
        if (fd < 0 && errno == ENOENT) {
            // Its holder removed it between our two opens: in use a moment ago, not a
            // folder that takes no files.
            m_error = ENOENT;
            return Attempt::Busy;
        }
    }
    if (fd < 0)
        return Fail(errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        m_error = EINVAL;
        return Attempt::Failed;
    }
    if (OpenToOthers(status, guardedStatus)) {
        close(fd);
        return mayReplace ? Replace(lockPath, guarded) : Fail(EPERM);
    }
    switch (LockWhole(fd)) {
    case LockResult::Locked:
        m_fd = fd;
        return Attempt::Taken;
    case LockResult::Busy:
        close(fd);
        return Attempt::Busy;
    case LockResult::NoLocks:
        close(fd);
        return Attempt::NoLocks;
    case LockResult::Failed:
        break;
    }
    m_error = errno;
    close(fd);
    return Attempt::Failed;
}

// Puts a correct lock file in place of one that the wrong users can open: made under
// a hidden temporary name and renamed over it, so the name never goes missing.
FolderLock::Attempt FolderLock::Replace(const std::string& lockPath, const std::string& guarded)
{
    struct stat guardedStatus {};
    if (!GuardedStatus(lockPath, guarded, guardedStatus))
        return Fail(errno);
    std::string temporary = lockPath + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    ShareLike(fd, guardedStatus);
    close(fd);
    if (rename(temporary.c_str(), lockPath.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Fail(error);
    }
    return OpenAndLock(lockPath, guarded, false);
}
