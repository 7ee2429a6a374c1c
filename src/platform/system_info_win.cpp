#include "platform/path_separator.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <stdexcept>
#include <windows.h>

#include "platform/wide_text.h"

namespace {

// Used when Windows gives no computer name, as on Linux.
const char* const kFallbackHostName = "localhost";

} // namespace

const char kPathSeparator[2] = "\\";

std::string ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            throw std::runtime_error(
                QCoreApplication::translate("SystemInfo", "Der Ordner des Programms kann nicht ermittelt werden: %1")
                    .arg(QStringLiteral("Windows-Fehler %1").arg(GetLastError()))
                    .toStdString());
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return Utf8FromWide(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string RunningExecutableFile()
{
    return ExecutablePath();
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string HostName()
{
    // The wide call, so a name with characters outside the ANSI code page is kept
    // whole: it names the adapter file, whose path is UTF-8 like every path.
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(buffer, &size) || size == 0)
        return kFallbackHostName;
    return Utf8FromWide(std::wstring(buffer, size));
}
