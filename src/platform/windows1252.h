#pragma once

#include <array>

// The Windows-1252 code page without Qt, shared by the widget conversion and the
// INI engine's UTF-16 files. Bytes 0x80..0x9F are the only ones that differ from
// ISO 8859-1; the five the code page leaves undefined keep their own value (C1
// controls), so that every byte survives a round trip.
namespace windows1252 {

inline constexpr std::array<char16_t, 32> kHighBytes = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

inline constexpr int kNoByte = -1;

// The character of a byte.
constexpr char16_t CharacterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighBytes[byte - 0x80] : byte;
}

// The byte of a character, or kNoByte when the code page cannot hold it.
constexpr int ByteOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == character)
            return static_cast<int>(0x80 + i);
    }
    return kNoByte;
}

} // namespace windows1252
