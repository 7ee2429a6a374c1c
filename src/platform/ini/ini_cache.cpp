#include "platform/ini/ini_cache.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// File times advance with the kernel's coarse clock (1 to 10 ms) on local file systems;
// twice the longest step leaves room for rounding.
constexpr std::int64_t kClockStep = 20'000'000;
// A file system that keeps no sub-second digits (ext4 with small inodes, FAT, some
// network file systems) steps by one second, FAT by two.
constexpr std::int64_t kWholeSecondsStep = 2'000'000'000 + kClockStep;

// Copies kept for this many paths at most; the program uses two.
constexpr std::size_t kMaxCopies = 64;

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

const std::shared_ptr<const IniDocument>& EmptyDocument()
{
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

IniSnapshot Absent(IniSnapshot::State state)
{
    IniSnapshot snapshot;
    snapshot.state = state;
    snapshot.document = EmptyDocument();
    return snapshot;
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
std::optional<bool> ReadStable(int fd, IniSnapshot& snapshot, std::string& bytes)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (fstat(fd, &snapshot.status) != 0 || !S_ISREG(snapshot.status.st_mode))
            return std::nullopt;
        if (lseek(fd, 0, SEEK_SET) != 0 || !ReadAll(fd, bytes, static_cast<std::size_t>(snapshot.status.st_size)))
            return std::nullopt;
        struct stat after {};
        if (fstat(fd, &after) != 0)
            return std::nullopt;
        snapshot.stamp = IniFileStamp::Of(after);
        if (snapshot.stamp == IniFileStamp::Of(snapshot.status))
            return true;
        snapshot.status = after;
    }
    return false;
}

// The step of the clock that set `time`, judged by the time itself: one without
// sub-second digits comes from a file system that keeps whole seconds. (A fine clock
// hits a whole second once in a billion times; that copy is merely read again.)
std::int64_t StepOf(std::int64_t time)
{
    return time % 1'000'000'000 == 0 ? kWholeSecondsStep : kClockStep;
}

bool Settled(const IniFileStamp& stamp, std::int64_t readAt)
{
    return stamp.modified + StepOf(stamp.modified) < readAt && stamp.changed + StepOf(stamp.changed) < readAt;
}

} // namespace

IniFileStamp IniFileStamp::Of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

IniSnapshot IniSnapshot::Read(const std::string& path, const IniSnapshot* previous)
{
    const std::int64_t readAt = Now();
    // Never waits for a writer of a FIFO nor makes a terminal ours; what is not a
    // regular file reads as empty.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Absent(errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable);
    IniSnapshot snapshot;
    std::string bytes;
    const std::optional<bool> stable = ReadStable(fd, snapshot, bytes);
    close(fd);
    if (!stable)
        return Absent(State::Unreadable);
    snapshot.state = State::Present;
    snapshot.trusted = *stable && Settled(snapshot.stamp, readAt);
    if (previous && previous->state == State::Present && *previous->bytes == bytes) {
        snapshot.bytes = previous->bytes;
        snapshot.document = previous->document;
    } else {
        snapshot.bytes = std::make_shared<const std::string>(std::move(bytes));
        snapshot.document = std::make_shared<const IniDocument>(snapshot.bytes);
    }
    return snapshot;
}

IniSnapshot IniSnapshot::Written(const struct stat& status, std::string bytes, std::shared_ptr<const IniDocument> doc)
{
    IniSnapshot snapshot;
    snapshot.state = State::Present;
    snapshot.status = status;
    snapshot.stamp = IniFileStamp::Of(status);
    snapshot.bytes = std::make_shared<const std::string>(std::move(bytes));
    snapshot.document = std::move(doc);
    snapshot.trusted = Settled(snapshot.stamp, Now());
    return snapshot;
}

IniCache& IniCache::Instance()
{
    static IniCache cache;
    return cache;
}

std::shared_ptr<const IniSnapshot> IniCache::Current(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_copies.find(path);
    struct stat st {};
    if (found != m_copies.end() && found->second->trusted && stat(path.c_str(), &st) == 0 &&
        IniFileStamp::Of(st) == found->second->stamp)
        return found->second;
    return ReadAgain(path);
}

std::shared_ptr<const IniSnapshot> IniCache::Fresh(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    return ReadAgain(path);
}

std::shared_ptr<const IniSnapshot> IniCache::ReadAgain(const std::string& path)
{
    const auto found = m_copies.find(path);
    const IniSnapshot* previous = found == m_copies.end() ? nullptr : found->second.get();
    auto fresh = std::make_shared<const IniSnapshot>(IniSnapshot::Read(path, previous));
    if (fresh->state != IniSnapshot::State::Present) {
        if (previous)
            m_copies.erase(found);
        return fresh;
    }
    if (!previous && m_copies.size() >= kMaxCopies)
        m_copies.clear();
    m_copies[path] = fresh;
    return fresh;
}

void IniCache::Remember(const std::string& path, std::shared_ptr<const IniSnapshot> snapshot)
{
    const std::lock_guard lock(m_mutex);
    if (m_copies.size() >= kMaxCopies)
        m_copies.clear();
    m_copies[path] = std::move(snapshot);
}
