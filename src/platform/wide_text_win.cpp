/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 around calls of wide Windows functions, and
 * folds Windows error codes into errno values. Both UTF-8 conversions call Windows twice, first to
 * measure the result and then to fill a string of exactly that size. WideFromPathOrAnsi chooses
 * its decoding by a strict UTF-8 test of the whole text.
 */
#include "platform/wide_text.h"

#include <cerrno>
#include <windows.h>

#include "platform/windows1252.h"

namespace {

bool IsValidUtf8(const std::string& text)
{
    // Zero length makes MultiByteToWideChar return 0, which the test below would take for invalid
    // text.
    if (text.empty())
        return true;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) >
           0;
}

} // namespace

std::wstring WideFromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    // The length is passed explicitly, so no terminator is counted: the two bytes C3 84 give size
    // 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring WideFromPathOrAnsi(const std::string& text)
{
    if (IsValidUtf8(text))
        return WideFromUtf8(text);
    // One invalid sequence sends the whole text here: a lone byte 0x80 becomes U+20AC.
    std::wstring wide;
    wide.reserve(text.size());
    for (const char byte : text)
        wide.push_back(static_cast<wchar_t>(windows1252::CharacterOf(static_cast<unsigned char>(byte))));
    return wide;
}

int ErrnoFromWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    // A file that another process holds open counts as denied access, which InOutError::FromErrno
    // numbers 5.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return EINVAL;
    case ERROR_BAD_EXE_FORMAT:
        return ENOEXEC;
    default:
        return EIO;
    }
}
