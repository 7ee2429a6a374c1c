#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small text rules of the INI engine, on Windows-1252 bytes.

// Space, tab and vertical tab: trimmed around names and values and inside brackets.
inline bool IsIniBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// `text` without leading and trailing blanks.
inline std::string_view TrimIni(std::string_view text)
{
    while (!text.empty() && IsIniBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A name in the form in which names are compared: trimmed, and every letter of
// Windows-1252 in upper case, so "Root", " root " and "ROOT" give the same text.
std::string FoldIniName(std::string_view name);

// The two trimmed names are the same name to the engine (letters in either case),
// compared without building folded copies.
bool IniFoldedEqual(std::string_view trimmedA, std::string_view trimmedB);

// A hash of the folded form of a trimmed name: names that FoldIniName makes equal hash
// alike.
std::uint32_t IniFoldedHash(std::string_view trimmed);

// A trimmed value with one pair of matching outer quotes ("..." or '...') removed.
std::string_view UnquoteIniValue(std::string_view trimmed);
