#include "support/core/failing_writes.h"

#include <csignal>
#include <stdexcept>

FailingWrites::FailingWrites()
{
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        throw std::runtime_error("getrlimit failed");
    // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored, the
    // write reports EFBIG instead.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = m_saved;
    tiny.rlim_cur = 1;
    if (setrlimit(RLIMIT_FSIZE, &tiny) != 0)
        throw std::runtime_error("setrlimit failed");
}

FailingWrites::~FailingWrites()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}
