#pragma once

// fcntl locks belong to a process, so a lock held "by another instance" is held by a
// child process here; the child may switch to another user first. Header only.

#include <grp.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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
