#include "platform/terminal_text.h"

#include <utility>
#include <windows.h>

namespace {

// "CP850", "CP1252", "UTF-8"; a name that is none of these counts as UTF-8.
UINT CodePageOf(const std::string& codeset)
{
    if (codeset.size() > 2 && (codeset.starts_with("CP") || codeset.starts_with("cp"))) {
        try {
            return static_cast<UINT>(std::stoul(codeset.substr(2)));
        } catch (const std::exception&) {
            return CP_UTF8;
        }
    }
    return CP_UTF8;
}

} // namespace

TerminalText::TerminalText(std::string codeset) : m_codeset(std::move(codeset)) {}

TerminalText TerminalText::FromLocale()
{
    // The console's output code page (the OEM one, 850 on German systems); without a
    // console (output into a file), the ANSI code page.
    const UINT console = GetConsoleOutputCP();
    return TerminalText("CP" + std::to_string(console != 0 ? console : GetACP()));
}

std::string TerminalText::Encode(const QString& text) const
{
    if (text.isEmpty())
        return {};
    const UINT codePage = CodePageOf(m_codeset);
    const auto* source = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    // UTF-8 and UTF-7 take no replacement character and no flags. Elsewhere "?", not
    // Windows' best fit, which would show a folder "Kunde Ω" as "Kunde O", another name.
    const char* replacement = codePage == CP_UTF8 ? nullptr : "?";
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = WideCharToMultiByte(codePage, flags, source, length, nullptr, 0, replacement, nullptr);
    if (size <= 0)
        return text.toStdString();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, source, length, bytes.data(), size, replacement, nullptr);
    return bytes;
}

QString TerminalText::Decode(const std::string& bytes) const
{
    if (bytes.empty())
        return {};
    const UINT codePage = CodePageOf(m_codeset);
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        return QString::fromStdString(bytes);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), size);
    return QString::fromStdWString(wide);
}

QString TerminalText::DecodeName(const std::string& bytes) const
{
    return QString::fromStdString(bytes); // paths and arguments are UTF-8 here, see console_win.cpp
}
