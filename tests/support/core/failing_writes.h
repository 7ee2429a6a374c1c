#pragma once

// While an object of this class lives, no file of this process can grow past one
// byte: the write that would fails with EFBIG. This makes a file replace fail even
// for root, whom read-only permissions do not stop, without touching the code under
// test. Reading is not affected. Header only, for core and window tests alike.

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

class FailingWrites {
public:
    FailingWrites()
    {
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            throw std::runtime_error("getrlimit failed");
        // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored,
        // the write reports EFBIG instead.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_saved;
        tiny.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &tiny) != 0)
            throw std::runtime_error("setrlimit failed");
    }
    ~FailingWrites()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
