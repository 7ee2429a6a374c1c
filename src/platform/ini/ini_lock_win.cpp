#include "platform/ini/ini_lock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <windows.h>

#include "platform/ini/ini_file.h"
#include "platform/wide_text.h"

// On Windows the lock is the FolderLock (LockFileEx) on the hidden ".<file>.lock" beside
// the INI file, which stays: the INI file itself cannot be locked, since Windows refuses
// to replace a file that another handle holds open.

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

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(ErrnoFromWindowsError(GetLastError()), std::generic_category(), what);
}

// The locks this thread holds, by target, with their nesting depth: a second lock of
// the same file by this thread would wait for the first for ever.
std::map<std::string, int>& HeldByThisThread()
{
    thread_local std::map<std::string, int> held;
    return held;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

enum class Need { None, Guard, GuardFolder };

// Whether a write can follow, and so whether a lock is needed, and what it guards: the
// file exists and this user may write it, or it is missing and the caller creates it.
// A folder or device is refused.
Need NeedOf(const std::string& path, IniFileLock::Missing missing)
{
    const std::wstring target = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return missing == IniFileLock::Missing::Create ? Need::GuardFolder : Need::None;
        SetLastError(error);
        ThrowLastError("GetFileAttributesW");
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw std::system_error(EISDIR, std::generic_category(), "target");
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Need::None;
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Refused: this user cannot write the file, and the write will say so. Any other
        // failure (Wine's replace lets the name vanish for a moment) still needs the lock,
        // or a write could slip between another writer's read and replace.
        if (GetLastError() == ERROR_ACCESS_DENIED)
            return Need::None;
        return Need::Guard;
    }
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!disk)
        throw std::system_error(EINVAL, std::generic_category(), "target");
    return Need::Guard;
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
    const auto separator = target.find_last_of("/\\");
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
