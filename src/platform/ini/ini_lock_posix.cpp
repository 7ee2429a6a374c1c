#include "platform/ini/ini_lock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/ini/ini_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(10);

std::atomic<std::chrono::milliseconds::rep> g_waitBound{5000};

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

void CallHook()
{
    std::function<void()> hook;
    {
        const std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook)
        hook();
}

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

[[noreturn]] void ThrowError(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// The locks this thread holds, by target, with their nesting depth. An OFD lock is owned
// by its open file, so a second lock of the same file by this thread would wait for the
// first for ever; a nested lock is taken as covered by the outer one instead.
std::map<std::string, int>& HeldByThisThread()
{
    thread_local std::map<std::string, int> held;
    return held;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opening never follows a link (the target is resolved already; a link planted since is
// refused), never waits (a FIFO) and never makes a terminal ours.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// True when `target` still names the open file `fd`. Opened rather than stat'ed, so that
// a network file system looks the name up again instead of answering from its cache.
bool StillNamed(const std::string& target, const struct stat& locked)
{
    const int fd = open(target.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return false;
    struct stat now {};
    const bool same = fstat(fd, &now) == 0 && SameFile(now, locked);
    close(fd);
    return same;
}

enum class LockResult { Locked, Busy, NoLocks };

LockResult TryLock(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // Locks owned by the open file, not the process, so that no other descriptor of
    // this process (a read of the file under the lock) can release them by closing.
    // Kernels before 3.15 only know process locks, which such a close does release.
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
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return LockResult::NoLocks;
        ThrowErrno("fcntl");
    }
    return LockResult::Locked;
}

} // namespace

void SetIniLockWait(std::chrono::milliseconds bound)
{
    g_waitBound = bound.count();
}

void SetIniLockWaitHook(std::function<void()> whileWaiting)
{
    const std::lock_guard lock(HookMutex());
    Hook() = std::move(whileWaiting);
}

IniFileLock::IniFileLock(const std::string& target, Missing missing) : m_target(target)
{
    if (HeldByThisThread()[m_target]++ > 0)
        return;
    try {
        Acquire(missing);
    } catch (...) {
        HeldByThisThread().erase(m_target);
        if (m_created)
            RemoveIfStillEmpty();
        throw;
    }
}

void IniFileLock::Acquire(Missing missing)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(g_waitBound.load());
    for (;;) {
        switch (TryOnce(missing)) {
        case Attempt::Locked:
        case Attempt::Unlocked:
            return;
        case Attempt::Retry: // the file was replaced or removed meanwhile: lock what the path names now
            if (Clock::now() >= deadline)
                throw IniLockTimeout();
            continue;
        case Attempt::Busy:
            if (Clock::now() >= deadline)
                throw IniLockTimeout();
            CallHook();
            std::this_thread::sleep_for(kPollInterval);
        }
    }
}

IniFileLock::Attempt IniFileLock::TryOnce(Missing missing)
{
    const int fd = OpenTarget(missing);
    if (fd < 0)
        return Attempt::Unlocked;
    try {
        if (fstat(fd, &m_locked) != 0)
            ThrowErrno("fstat");
        if (!S_ISREG(m_locked.st_mode))
            ThrowError(EINVAL, "fstat"); // swapped since it was looked at
        switch (TryLock(fd)) {
        case LockResult::NoLocks:
            m_fd = fd;
            return Attempt::Unlocked;
        case LockResult::Busy:
            close(fd);
            return Attempt::Busy;
        case LockResult::Locked:
            break;
        }
    } catch (...) {
        close(fd);
        throw;
    }
    if (!StillNamed(m_target, m_locked)) {
        close(fd);
        return Attempt::Retry;
    }
    m_fd = fd;
    return Attempt::Locked;
}

int IniFileLock::OpenTarget(Missing missing)
{
    for (;;) {
        struct stat st {};
        // Opening a device can have effects of its own; only a regular file is opened.
        if (lstat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            ThrowError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "lstat");
        const int fd = open(m_target.c_str(), O_RDWR | kOpenFlags);
        if (fd >= 0)
            return fd;
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return -1; // this user cannot write the file; the write reports it
        if (errno != ENOENT || missing == Missing::Skip) {
            if (errno == ENOENT)
                return -1;
            ThrowErrno("open");
        }
        const int created = open(m_target.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
        if (created >= 0) {
            m_created = fstat(created, &m_createdFile) == 0;
            return created;
        }
        if (errno != EEXIST)
            ThrowErrno("open");
    }
}

void IniFileLock::RemoveIfStillEmpty() const
{
    struct stat now {};
    if (lstat(m_target.c_str(), &now) == 0 && SameFile(now, m_createdFile) && now.st_size == 0)
        (void)unlink(m_target.c_str());
}

IniFileLock::~IniFileLock()
{
    auto& held = HeldByThisThread();
    if (--held[m_target] > 0)
        return;
    held.erase(m_target);
    if (m_created)
        RemoveIfStillEmpty();
    if (m_fd >= 0)
        close(m_fd);
}
