#include "platform/ini/ini_cache.h"

#include "platform/ini/ini_native_file.h"

namespace {

// File times advance with the kernel's coarse clock (1 to 10 ms) on local file systems;
// twice the longest step leaves room for rounding.
constexpr std::int64_t kClockStep = 20'000'000;
// A file system that keeps no sub-second digits (ext4 with small inodes, FAT, some
// network file systems) steps by one second, FAT by two.
constexpr std::int64_t kWholeSecondsStep = 2'000'000'000 + kClockStep;

// Copies kept for this many paths at most; the program uses two.
constexpr std::size_t kMaxCopies = 64;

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

IniSnapshot IniSnapshot::Read(const std::string& path, const IniSnapshot* previous)
{
    const std::int64_t readAt = IniClockNow();
    IniSnapshot snapshot;
    std::string bytes;
    const IniReadOutcome outcome = IniReadFile(path, snapshot.status, snapshot.stamp, bytes);
    if (outcome == IniReadOutcome::Missing || outcome == IniReadOutcome::Unreadable)
        return Absent(outcome == IniReadOutcome::Missing ? State::Missing : State::Unreadable);
    const bool stable = outcome == IniReadOutcome::Stable;
    snapshot.state = State::Present;
    snapshot.trusted = stable && Settled(snapshot.stamp, readAt);
    if (previous && previous->state == State::Present && *previous->bytes == bytes) {
        snapshot.bytes = previous->bytes;
        snapshot.document = previous->document;
    } else {
        snapshot.bytes = std::make_shared<const std::string>(std::move(bytes));
        snapshot.document = std::make_shared<const IniDocument>(snapshot.bytes);
    }
    return snapshot;
}

IniSnapshot IniSnapshot::Written(const IniNativeStatus& status, std::string bytes,
                                 std::shared_ptr<const IniDocument> doc)
{
    IniSnapshot snapshot;
    snapshot.state = State::Present;
    snapshot.status = status;
    snapshot.stamp = IniFileStamp::Of(status);
    snapshot.bytes = std::make_shared<const std::string>(std::move(bytes));
    snapshot.document = std::move(doc);
    snapshot.trusted = Settled(snapshot.stamp, IniClockNow());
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
    IniNativeStatus st{};
    if (found != m_copies.end() && found->second->trusted && IniStatusOf(path, st) &&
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
