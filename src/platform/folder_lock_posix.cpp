#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/system_info.h"

namespace {

// A new lock file belongs to the folder's group (and, for root, to the folder's
// owner) and is writable by whoever may write the folder.
void ShareLikeFolder(int fd, const std::string& lockPath)
{
    struct stat folder {};
    if (stat(FolderOf(lockPath).c_str(), &folder) != 0)
        return;
    const uid_t owner = geteuid() == 0 ? folder.st_uid : static_cast<uid_t>(-1);
    (void)!fchown(fd, owner, folder.st_gid); // not a member of that group: the file keeps ours
    (void)fchmod(fd, 0644 | (folder.st_mode & 0022));
}

bool LockedByOthers(int fd)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool IsReadOnly(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

bool SameFile(int fd, const std::string& path)
{
    struct stat opened {
    }, named{};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

FolderLock::~FolderLock()
{
    Unlock();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        Unlock();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
    }
    return *this;
}

void FolderLock::Unlock()
{
    if (m_fd >= 0)
        close(m_fd); // closing ends the lock
    m_fd = -1;
}

FolderLock::Attempt FolderLock::TryLock(const std::string& lockPath)
{
    if (m_fd >= 0)
        return Attempt::Taken;
    // A file replaced between the open and the lock is locked again under its new self.
    for (int round = 0; round < 5; ++round) {
        const Attempt attempt = OpenAndLock(lockPath, true);
        if (attempt != Attempt::Taken || SameFile(m_fd, lockPath))
            return attempt;
        Unlock();
    }
    m_error = EAGAIN;
    return Attempt::Failed;
}

FolderLock::Attempt FolderLock::OpenAndLock(const std::string& lockPath, bool mayReplace)
{
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ShareLikeFolder(fd, lockPath);
    } else if (errno == EEXIST) {
        fd = open(lockPath.c_str(), kFlags);
        if (fd < 0 && (errno == EACCES || errno == EPERM) && mayReplace)
            return ReplaceForeign(lockPath);
    }
    if (fd < 0) {
        m_error = errno;
        return IsReadOnly(m_error) ? Attempt::ReadOnly : Attempt::Failed;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        m_error = EINVAL;
        return Attempt::Failed;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0) {
        m_error = errno;
        close(fd);
        return m_error == EACCES || m_error == EAGAIN ? Attempt::Busy : Attempt::Failed;
    }
    m_fd = fd;
    return Attempt::Taken;
}

// A lock file this user cannot write (left by root or another user): busy while
// someone holds it, otherwise removed and made anew as this user's. One this user
// cannot even read was not made by FolderLock (its files are readable by all), so
// nobody holds it through one.
FolderLock::Attempt FolderLock::ReplaceForeign(const std::string& lockPath)
{
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool busy = fd >= 0 && LockedByOthers(fd);
    if (fd >= 0)
        close(fd);
    if (busy)
        return Attempt::Busy;
    if (unlink(lockPath.c_str()) != 0 && errno != ENOENT) {
        m_error = errno;
        return IsReadOnly(m_error) ? Attempt::ReadOnly : Attempt::Failed;
    }
    return OpenAndLock(lockPath, false);
}
