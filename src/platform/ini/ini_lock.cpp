#include "platform/ini/ini_lock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ini/ini_file.h"
#include "platform/path_separator.h"

// What a write needs (NeedOf) asks the platform: ini_lock_posix.cpp, ini_lock_win.cpp.

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(10);

std::atomic<std::chrono::milliseconds::rep> g_waitBound{5000};

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

void CallHook()
{
    std::function<void()> hook;
    {
        const std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook)
        hook();
}

// The locks this thread holds, by target, with their nesting depth. A lock is owned by
// its open file, so a second lock of the same file by this thread would wait for the
// first for ever; a nested lock is taken as covered by the outer one instead.
std::map<std::string, int>& HeldByThisThread()
{
    thread_local std::map<std::string, int> held;
    return held;
}

} // namespace

void SetIniLockWait(std::chrono::milliseconds bound)
{
    g_waitBound = bound.count();
}

void SetIniLockWaitHook(std::function<void()> whileWaiting)
{
    const std::lock_guard lock(HookMutex());
    Hook() = std::move(whileWaiting);
}

std::string IniFileLock::LockFileOf(const std::string& target)
{
    // Windows takes "/" as a separator too.
    const auto separator = target.find_last_of(std::string("/") + kPathSeparator);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".lock";
}

IniFileLock::IniFileLock(const std::string& target, Missing missing) : m_target(target)
{
    if (HeldByThisThread()[m_target]++ > 0)
        return;
    try {
        Acquire(missing);
    } catch (...) {
        HeldByThisThread().erase(m_target);
        throw;
    }
}

void IniFileLock::Acquire(Missing missing)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(g_waitBound.load());
    for (;;) {
        const Need need = NeedOf(m_target, missing);
        if (need == Need::None)
            return;
        const std::string guarded = need == Need::Guard ? m_target : std::string();
        switch (m_lock.TryLock(LockFileOf(m_target), guarded)) {
        case FolderLock::Attempt::Taken:
        case FolderLock::Attempt::NoLocks:
            return;
        case FolderLock::Attempt::ReadOnly: // the folder takes no file: nor would it take the write
        case FolderLock::Attempt::Failed:
            throw std::system_error(m_lock.Error(), std::generic_category(), "lock");
        case FolderLock::Attempt::Busy:
            break;
        }
        if (Clock::now() >= deadline)
            throw IniLockTimeout();
        CallHook();
        std::this_thread::sleep_for(kPollInterval);
    }
}

IniFileLock::~IniFileLock()
{
    auto& held = HeldByThisThread();
    if (--held[m_target] > 0)
        return;
    held.erase(m_target);
    m_lock.UnlockAndRemove(LockFileOf(m_target));
}
