#include "platform/ini/ini_text.h"

namespace {

// Windows compares names through Unicode upper case; within Windows-1252 that is
// ASCII, the Latin-1 letters and the four letters among 0x80..0x9F.
unsigned char UpperAnsi(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return c - 0x10;
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

} // namespace

bool IsIniBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

std::string_view TrimIni(std::string_view text)
{
    while (!text.empty() && IsIniBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string FoldIniName(std::string_view name)
{
    name = TrimIni(name);
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(UpperAnsi(static_cast<unsigned char>(c)));
    return folded;
}

std::string_view UnquoteIniValue(std::string_view trimmed)
{
    if (trimmed.size() >= 2 && trimmed.front() == trimmed.back() && (trimmed.front() == '"' || trimmed.front() == '\''))
        return trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}
