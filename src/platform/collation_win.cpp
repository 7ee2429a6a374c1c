#include "platform/collation.h"

#include <stdexcept>
#include <windows.h>

#include "platform/code_page.h"

// Windows sorts the tree itself: lstrcmpA is CompareString with the thread's locale
// and no flags (word sort). The stored Windows-1252 bytes are widened first, so the
// order is that of lstrcmpA on a Windows-1252 system also where the ANSI code page
// differs.

namespace {

std::wstring Widened(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.push_back(static_cast<wchar_t>(FromAnsiChar(static_cast<unsigned char>(byte))));
    return text;
}

[[noreturn]] void ThrowSortError()
{
    throw std::runtime_error("Die Einträge können nicht sortiert werden (Windows-Fehler " +
                             std::to_string(GetLastError()) + ")");
}

} // namespace

int AnsiCompare(const std::string& a, const std::string& b)
{
    const std::wstring left = Widened(a);
    const std::wstring right = Widened(b);
    const int result = CompareStringW(GetThreadLocale(), 0, left.data(), static_cast<int>(left.size()), right.data(),
                                      static_cast<int>(right.size()));
    if (result == 0)
        ThrowSortError();
    return result - CSTR_EQUAL;
}

std::string AnsiSortKey(const std::string& text)
{
    if (text.empty())
        return {};
    const std::wstring wide = Widened(text);
    // LCMAP_SORTKEY gives bytes whose plain order is CompareString's, ending in a zero byte.
    const int size =
        LCMapStringW(GetThreadLocale(), LCMAP_SORTKEY, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    if (size <= 0)
        ThrowSortError();
    std::string key(static_cast<std::size_t>(size), '\0');
    if (LCMapStringW(GetThreadLocale(), LCMAP_SORTKEY, wide.data(), static_cast<int>(wide.size()),
                     reinterpret_cast<wchar_t*>(key.data()), size) <= 0)
        ThrowSortError();
    key.resize(key.find('\0') == std::string::npos ? key.size() : key.find('\0'));
    return key;
}
