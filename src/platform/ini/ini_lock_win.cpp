#include "platform/ini/ini_lock.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <io.h>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <windows.h>

#include "platform/ini/ini_file.h"
#include "platform/wide_text.h"

// On Windows the lock is LockFileEx on "<file>.lock" beside the INI file, a hidden file
// that stays: the INI file itself cannot be locked, since Windows refuses to replace a
// file that another handle holds open. LockFileEx also excludes other computers on a
// file server. The lock file is opened with every kind of sharing, so a lock left by a
// killed process ends with it, and anyone who may write in the folder can take it.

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

// Whether a write can follow: the file exists and this user may write it, or it is
// missing and the caller creates it. A folder or device is refused.
bool WriteCanFollow(const std::wstring& target, IniFileLock::Missing missing)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return missing == IniFileLock::Missing::Create;
        SetLastError(error);
        ThrowLastError("GetFileAttributesW");
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw std::system_error(EISDIR, std::generic_category(), "target");
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false; // this user cannot write the file; the write reports it
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!disk)
        throw std::system_error(EINVAL, std::generic_category(), "target");
    return true;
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
    if (!WriteCanFollow(WideFromUtf8(m_target), missing))
        return;
    const auto deadline = Clock::now() + std::chrono::milliseconds(g_waitBound.load());
    for (;;) {
        if (TryOnce(missing) != Attempt::Busy)
            return;
        if (Clock::now() >= deadline)
            throw IniLockTimeout();
        CallHook();
        std::this_thread::sleep_for(kPollInterval);
    }
}

IniFileLock::Attempt IniFileLock::TryOnce(Missing)
{
    const std::wstring lockPath = WideFromUtf8(m_target + ".lock");
    const HANDLE file = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowLastError("CreateFileW");
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        throw std::system_error(EINVAL, std::generic_category(), "lock file");
    }
    OVERLAPPED first{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Attempt::Busy;
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return Attempt::Unlocked; // a file system without locks is written unlocked
        SetLastError(error);
        ThrowLastError("LockFileEx");
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
    if (m_fd < 0) {
        CloseHandle(file);
        throw std::system_error(EMFILE, std::generic_category(), "lock file");
    }
    return Attempt::Locked;
}

int IniFileLock::OpenTarget(Missing)
{
    return -1; // the lock file is opened by TryOnce
}

void IniFileLock::RemoveIfStillEmpty() const {}

IniFileLock::~IniFileLock()
{
    auto& held = HeldByThisThread();
    if (--held[m_target] > 0)
        return;
    held.erase(m_target);
    if (m_fd >= 0)
        _close(m_fd); // closing the handle ends the lock
}
