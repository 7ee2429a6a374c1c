/*
 * Ignores SIGPIPE, then fills closed descriptors 0 to 2 in ascending order, so open returns the
 * number just tested.
 */
#include "cli/terminal_process.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void PrepareTerminalProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0)
            continue;
        const int taken = ::open("/dev/null", O_RDONLY); // the lowest free number: fd itself
        if (taken >= 0 && taken != fd)
            ::close(taken);
    }
}
