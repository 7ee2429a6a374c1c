/*
 * Tells the two INI encodings apart by their first bytes and converts between UTF-16LE and
 * Windows-1252 through the windows1252 mapping. Code units are joined and split low byte first,
 * whatever the byte order of the machine. The conversions do not treat a byte-order mark
 * specially; the caller strips or adds it.
 */
#include "platform/ini/ini_encoding.h"

#include "platform/windows1252.h"

namespace {

char16_t UnitOf(unsigned char byte)
{
    return windows1252::CharacterOf(byte);
}

// A character the code page cannot hold reads as "?", as Windows reads it.
char ByteOf(char16_t unit)
{
    const int byte = windows1252::ByteOf(unit);
    return byte == windows1252::kNoByte ? '?' : static_cast<char>(byte);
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
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        // Unsigned bytes keep values from 0x80 up from spreading sign bits into the other half: AC
        // 20 gives 0x20AC.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        // A complete pair gives one "?" because its low half is skipped; after a lone high
        // surrogate the next unit is still converted by itself.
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
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
