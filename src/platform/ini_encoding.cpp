/*
 * Converts INI text between UTF-16LE and Windows-1252, one code unit at a time. Both directions
 * share one 32-entry table, so each of the 256 byte values survives the trip to UTF-16 and back,
 * while units outside the code page become '?'. Neither conversion treats the byte order mark
 * specially: passed in, it would come out as '?'.
 */
#include "platform/ini_encoding.h"

#include <array>

namespace {

// Windows-1252 0x80..0x9F; the rest of the code page equals ISO 8859-1.
constexpr std::array<char16_t, 32> kHighBytes = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

char16_t UnitOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighBytes[byte - 0x80] : byte;
}

char ByteOf(char16_t unit)
{
    // The range 0x80..0x9F must go through the table: U+0081 is found at index 1 and gives 0x81,
    // but U+0080 is not in it and gives '?'.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

IniEncoding DetectIniEncoding(std::string_view bytes)
{
    return bytes.starts_with(kUtf16LeBom) ? IniEncoding::Utf16Le : IniEncoding::Ansi;
}

std::string Utf16LeToAnsi(std::string_view bytes)
{
    std::string ansi;
    ansi.reserve(bytes.size() / 2);
    // An odd last byte is dropped: five bytes give two units.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        // A surrogate pair is one character, so its low half is skipped and the pair gives a
        // single '?'. The bound keeps the read of the next unit inside the input.
        if (IsHighSurrogate(unit) && i + 1 < units) {
            const auto next = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + 2]) |
                                                    static_cast<unsigned char>(bytes[2 * i + 3]) << 8);
            if (IsLowSurrogate(next))
                ++i;
        }
        ansi += ByteOf(unit);
    }
    return ansi;
}

std::string AnsiToUtf16Le(std::string_view ansi)
{
    std::string bytes;
    bytes.reserve(2 * ansi.size());
    for (char c : ansi) {
        const char16_t unit = UnitOf(static_cast<unsigned char>(c));
        // Low byte first: 0x80 becomes U+20AC, written as AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
