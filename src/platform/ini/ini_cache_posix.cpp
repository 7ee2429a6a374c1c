#include "platform/ini/ini_native_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// Reads straight into the string: a library is megabytes, a copy through a buffer
// would touch them twice.
bool ReadAll(int fd, std::string& bytes, std::size_t expected)
{
    bytes.resize(expected + 1); // one more byte shows that the file has grown
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(2 * size);
        const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0) {
            bytes.resize(size);
            return true;
        }
        size += static_cast<std::size_t>(got);
    }
}

// Reads the open file; nullopt when it cannot be read, else whether the bytes belong
// to one version (a file changed while it was read is read again, up to three times).
std::optional<bool> ReadStable(int fd, struct stat& status, IniFileStamp& stamp, std::string& bytes)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        if (lseek(fd, 0, SEEK_SET) != 0 || !ReadAll(fd, bytes, static_cast<std::size_t>(status.st_size)))
            return std::nullopt;
        struct stat after {};
        if (fstat(fd, &after) != 0)
            return std::nullopt;
        stamp = IniFileStamp::Of(after);
        if (stamp == IniFileStamp::Of(status))
            return true;
        status = after;
    }
    return false;
}

} // namespace

IniFileStamp IniFileStamp::Of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

std::int64_t IniClockNow()
{
    return Now();
}

bool IniStatusOf(const std::string& path, IniNativeStatus& status)
{
    return stat(path.c_str(), &status) == 0;
}

IniReadOutcome IniReadFile(const std::string& path, IniNativeStatus& status, IniFileStamp& stamp, std::string& bytes)
{
    // Never waits for a writer of a FIFO nor makes a terminal ours; what is not a
    // regular file reads as empty.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? IniReadOutcome::Missing : IniReadOutcome::Unreadable;
    const std::optional<bool> stable = ReadStable(fd, status, stamp, bytes);
    close(fd);
    if (!stable)
        return IniReadOutcome::Unreadable;
    return *stable ? IniReadOutcome::Stable : IniReadOutcome::Changing;
}
