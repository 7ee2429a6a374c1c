#include "platform/ini/ini_replace.h"

#include <atomic>
#include <chrono>
#include <random>
#include <system_error>
#include <thread>
#include <windows.h>
// After windows.h:
#include <aclapi.h>

#include "platform/wide_text.h"

// The Windows steps of the crash-safe write: a temporary file beside the target, given
// the old file's access list and attributes, flushed to disk (FlushFileBuffers), then
// renamed over the target with MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), so the name never goes missing: ReplaceFileW moves the old
// file away first where it is emulated (Wine), and a reader or writer looking in that
// moment would take the library for missing. When the access list cannot be carried
// over, ReplaceFileW does it instead. Paths are UTF-8 and widened here.

namespace {

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(ErrnoFromWindowsError(GetLastError()), std::generic_category(), what);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A reader that has the file open for a moment can make the replace fail: try again
// for up to a second.
constexpr auto kReplaceRetry = std::chrono::milliseconds(20);
constexpr int kReplaceAttempts = 50;

std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

// A temporary file is named ".<name>.<pid>-<number>.tmp", as on Linux.
std::string TemporaryBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{std::random_device{}()};
    const std::size_t separator = LastSeparator(target);
    const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? target : target.substr(separator + 1);
    return folder + "." + name + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + ".tmp";
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    void Close()
    {
        if (Valid())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

void WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            ThrowLastError("WriteFile");
        bytes.remove_prefix(written);
    }
}

// Gives the temporary file the old file's access list (inherited entries stay
// inherited) and attributes. False when the list could not be read or set.
bool CarryOver(HANDLE temporary, const std::wstring& target, DWORD attributes)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    const bool known = GetSecurityDescriptorControl(descriptor, &control, &revision) != 0;
    const SECURITY_INFORMATION protection = (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                               : UNPROTECTED_DACL_SECURITY_INFORMATION;
    const bool set = known && SetSecurityInfo(temporary, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection,
                                              nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes != 0)
        SetFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic);
    return set;
}

bool PutInPlace(const std::wstring& temporary, const std::wstring& target, bool replaceKeepingAccess)
{
    if (replaceKeepingAccess)
        return ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr) != 0;
    return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

IniNativeStatus StatusOf(const std::wstring& path)
{
    const Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info) ||
        !GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic))
        ThrowLastError("GetFileInformationByHandle");
    IniNativeStatus status;
    status.volume = info.dwVolumeSerialNumber;
    status.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    status.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    status.changed = basic.ChangeTime.QuadPart;
    status.attributes = info.dwFileAttributes;
    return status;
}

} // namespace

std::string ResolveIniLinks(const std::string& path)
{
    return path; // a replace puts the file in the link's place; links are rare on Windows
}

bool IniFileWritable(const std::string& target, const IniNativeStatus& status)
{
    if ((status.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    const Handle file(
        CreateFileW(WideFromUtf8(target).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return file.Valid();
}

IniNativeStatus ReplaceIniFile(const std::string& target, std::string_view bytes, const IniNativeStatus* old)
{
    const std::wstring wideTarget = WideFromUtf8(target);
    std::wstring temporary;
    Handle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temporary = WideFromUtf8(TemporaryBeside(target));
        file.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.Valid())
        ThrowLastError("CreateFileW");
    try {
        WriteAll(file.Get(), bytes);
        const bool replaceKeepingAccess = old != nullptr && !CarryOver(file.Get(), wideTarget, old->attributes);
        if (!FlushFileBuffers(file.Get()))
            ThrowLastError("FlushFileBuffers");
        file.Close();
        for (int attempt = 1; !PutInPlace(temporary, wideTarget, replaceKeepingAccess); ++attempt) {
            const DWORD error = GetLastError();
            if (attempt >= kReplaceAttempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
                                                error != ERROR_UNABLE_TO_REMOVE_REPLACED))
                ThrowLastError("ReplaceFileW");
            std::this_thread::sleep_for(kReplaceRetry);
        }
        return StatusOf(wideTarget);
    } catch (...) {
        file.Close();
        DeleteFileW(temporary.c_str());
        throw;
    }
}
