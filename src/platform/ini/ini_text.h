#pragma once

#include <string>
#include <string_view>

// Small text rules of the INI engine, on Windows-1252 bytes.

// Space, tab and vertical tab: trimmed around names and values and inside brackets.
bool IsIniBlank(char c);

// `text` without leading and trailing blanks.
std::string_view TrimIni(std::string_view text);

// A name in the form in which names are compared: trimmed, and every letter of
// Windows-1252 in upper case, so "Root", " root " and "ROOT" give the same text.
std::string FoldIniName(std::string_view name);

// A trimmed value with one pair of matching outer quotes ("..." or '...') removed.
std::string_view UnquoteIniValue(std::string_view trimmed);
