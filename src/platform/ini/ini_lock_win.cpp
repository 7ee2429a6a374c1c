#include "platform/ini/ini_lock.h"

#include <cerrno>
#include <system_error>
#include <windows.h>

#include "platform/wide_text.h"

// On Windows the lock is the FolderLock (LockFileEx) on the hidden ".<file>.lock" beside
// the INI file, which stays: the INI file itself cannot be locked, since Windows refuses
// to replace a file that another handle holds open.

namespace {

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(ErrnoFromWindowsError(GetLastError()), std::generic_category(), what);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

// The file exists and this user may write it, or it is missing and the caller creates
// it. A folder or device is refused.
IniFileLock::Need IniFileLock::NeedOf(const std::string& path, Missing missing)
{
    const std::wstring target = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return missing == Missing::Create ? Need::GuardFolder : Need::None;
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
        // failure (a name missing for a moment while another program replaces the file)
        // still needs the lock, or a write could slip between another writer's read and
        // its replace.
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
