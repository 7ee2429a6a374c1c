#pragma once

// fcntl locks belong to a process, so a lock held "by another instance" is held by a
// child process here; the child may switch to another user first. Header only.

#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/folder_lock.h"

// Runs attempt() in a child process, as user uid/gid when given; its result comes
// back as the child's exit status. Empty when the child could not run.
template <typename Attempt>
std::optional<int> InChildProcess(Attempt attempt, std::optional<uid_t> uid = std::nullopt, gid_t gid = 0)
{
    const pid_t child = fork();
    if (child == 0) {
        if (uid && (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(*uid, *uid, *uid) != 0))
            _exit(99);
        _exit(attempt());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// How FolderLock::TryLock on lockPath ends in another process (optionally as another user).
inline std::optional<FolderLock::Attempt> TryLockElsewhere(const std::string& lockPath,
                                                           std::optional<uid_t> uid = std::nullopt, gid_t gid = 0)
{
    const auto status = InChildProcess(
        [&] {
            FolderLock lock;
            return static_cast<int>(lock.TryLock(lockPath));
        },
        uid, gid);
    if (!status)
        return std::nullopt;
    return static_cast<FolderLock::Attempt>(*status);
}

// Another process (optionally as another user) that holds the lock on lockPath
// until Release() or the end of this object.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& lockPath, std::optional<uid_t> uid = std::nullopt, gid_t gid = 0)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            close(release[1]);
            if (uid &&
                (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(*uid, *uid, *uid) != 0))
                _exit(99);
            FolderLock lock;
            const char taken = lock.TryLock(lockPath) == FolderLock::Attempt::Taken ? 'y' : 'n';
            (void)!write(ready[1], &taken, 1);
            char byte;
            (void)!read(release[0], &byte, 1); // until the parent closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char taken = 'n';
        m_taken = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
    }
    ~LockHeldElsewhere() { Release(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    bool Taken() const { return m_taken; }
    void Release()
    {
        if (m_release >= 0)
            close(m_release);
        m_release = -1;
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_taken = false;
};

// Another process, as user uid/gid, that takes every lock it can on each of `paths`
// (the file itself opened for writing or else for reading; fcntl process and
// open-file locks, shared or exclusive as the open allows, and flock) and holds them
// until this object ends. Count() says how many locks it got.
class EveryLockHeldElsewhere {
public:
    EveryLockHeldElsewhere(const std::vector<std::string>& paths, uid_t uid, gid_t gid)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            close(release[1]);
            if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
                _exit(99);
            char count = 0;
            for (const std::string& path : paths)
                count = static_cast<char>(count + TakeAll(path));
            (void)!write(ready[1], &count, 1);
            char byte;
            (void)!read(release[0], &byte, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char count = 0;
        m_count = read(ready[0], &count, 1) == 1 ? count : -1;
        close(ready[0]);
    }
    ~EveryLockHeldElsewhere()
    {
        if (m_release >= 0)
            close(m_release);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
    }
    EveryLockHeldElsewhere(const EveryLockHeldElsewhere&) = delete;
    EveryLockHeldElsewhere& operator=(const EveryLockHeldElsewhere&) = delete;

    int Count() const { return m_count; }

private:
    static int TakeAll(const std::string& path)
    {
        bool writable = true;
        int fd = open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) {
            writable = false;
            fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        }
        if (fd < 0)
            return 0;
        int taken = flock(fd, (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 ? 1 : 0;
        struct flock whole {};
        whole.l_type = writable ? F_WRLCK : F_RDLCK;
        whole.l_whence = SEEK_SET;
        const int second = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK);
        taken += fcntl(fd, F_SETLK, &whole) == 0 ? 1 : 0;
        taken += second >= 0 && fcntl(second, F_OFD_SETLK, &whole) == 0 ? 1 : 0;
        return taken; // the descriptors stay open until the process ends
    }

    pid_t m_child = -1;
    int m_release = -1;
    int m_count = -1;
};
