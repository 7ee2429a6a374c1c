#pragma once

#include <string>

// The bytes of a UTF-16LE file with its byte-order mark, for fixtures that need
// characters Windows-1252 lacks. Surrogate pairs are written as the two units given.
inline std::string Utf16LeFile(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
