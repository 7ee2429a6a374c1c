#include "platform/file_ownership.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include "platform/system_info.h"
#include "platform/wide_text.h"

// The Windows form of "owned by root, written by nobody else": the administrators'
// own accounts (Administrators, SYSTEM, TrustedInstaller) count as user id 0, any
// other owner as a number of its own; "writable by others" means the file's access
// list lets some account that is not one of those change, replace or delete it.

namespace {

constexpr const wchar_t* kTrustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    return IsWellKnownSid(sid, type) != FALSE;
}

bool IsAdministration(PSID sid)
{
    if (IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinLocalSystemSid))
        return true;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return false;
    const bool installer = std::wstring(text) == kTrustedInstaller;
    LocalFree(text);
    return installer;
}

// A stable number for an account that is not the administration's (never 0).
unsigned NumberOf(PSID sid)
{
    if (IsAdministration(sid))
        return 0;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return 1;
    unsigned hash = 2166136261u;
    for (const wchar_t* c = text; *c; ++c)
        hash = (hash ^ static_cast<unsigned>(*c)) * 16777619u;
    LocalFree(text);
    return hash == 0 ? 1 : hash;
}

constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                        FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                        GENERIC_ALL;

bool OthersMayChange(PACL dacl, PSID owner)
{
    if (dacl == nullptr)
        return true; // no access list: everyone may do everything
    const unsigned ownerNumber = NumberOf(owner);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry))
            return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        auto sid = const_cast<PSID>(static_cast<const void*>(&allowed->SidStart));
        if ((allowed->Mask & kChangingRights) == 0 || IsAdministration(sid))
            continue;
        // The owner's own entry counts as the owner's: the owner is judged apart.
        if (EqualSid(sid, owner) && ownerNumber != 0)
            continue;
        return true;
    }
    return false;
}

} // namespace

std::optional<FileOwnership> OwnershipOf(const std::string& path)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring wide = WideFromUtf8(path);
    if (GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return std::nullopt;
    FileOwnership ownership{NumberOf(owner), OthersMayChange(dacl, owner), false};
    LocalFree(descriptor);
    return ownership;
}

std::string CanonicalPath(const std::string& path)
{
    const HANDLE file =
        CreateFileW(WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= buffer.size())
        return {};
    buffer.resize(length);
    if (buffer.starts_with(L"\\\\?\\UNC\\"))
        buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.starts_with(L"\\\\?\\"))
        buffer = buffer.substr(4);
    // Forward slashes, as the checks above this layer walk a path by them.
    for (wchar_t& c : buffer) {
        if (c == L'\\')
            c = L'/';
    }
    return Utf8FromWide(buffer);
}

bool HasRootRights()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                          elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

std::string RunningProgramFile()
{
    return CanonicalPath(ExecutablePath());
}
