#pragma once

#include <sys/resource.h>

// While an object of this class lives, no file of this process can grow past one
// byte: the write that would fails with EFBIG. This makes a file replace fail even
// for root, whom read-only permissions do not stop, without touching the code under
// test. Reading is not affected.
class FailingWrites {
public:
    FailingWrites();
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
