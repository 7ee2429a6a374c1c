#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Tests that need root (other users, mounts) skip without it, and fail instead with
// CI=true, where they must run.
#define REQUIRE_ROOT()                                                                                                 \
    do {                                                                                                               \
        if (geteuid() != 0) {                                                                                          \
            const char* ci = std::getenv("CI");                                                                        \
            if (ci && std::strcmp(ci, "true") == 0)                                                                    \
                FAIL() << "CI=true: this test needs root";                                                             \
            GTEST_SKIP() << "needs root";                                                                              \
        }                                                                                                              \
    } while (0)

// A user for a test run: ids no account on the machine uses, so the test creates them by
// taking them, without touching the user database.
struct TestUser {
    uid_t uid;
    gid_t primaryGroup;
    std::vector<gid_t> groups; // supplementary groups
};

// Runs `body` in a child process as `user` with `mask` as its umask; gives the child's
// exit code (90 when it could not become the user, 99 when it did not exit).
inline int RunAs(const TestUser& user, mode_t mask, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        umask(mask);
        if (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.primaryGroup) != 0 ||
            setuid(user.uid) != 0)
            _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}
