#pragma once

#include <string>
#include <string_view>

// INI files are Windows-1252 text, except files that start with the UTF-16LE byte-order
// mark: Windows reads and writes those as UTF-16LE, and so do we, converting their text
// to and from Windows-1252 at the border. No other encoding is detected; in particular a
// UTF-8 byte-order mark is ordinary text of the first line.
enum class IniEncoding { Ansi, Utf16Le };

inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

IniEncoding DetectIniEncoding(std::string_view bytes);

// UTF-16LE bytes (an even count; a stray last byte is ignored) as Windows-1252. A
// character outside the code page becomes "?" (a surrogate pair is one character),
// as Windows' own conversion gives when no best fit is used.
std::string Utf16LeToAnsi(std::string_view bytes);

// Windows-1252 bytes as UTF-16LE bytes; every byte has a character, so this never fails.
// The five bytes the code page leaves undefined map to the C1 controls of the same value.
std::string AnsiToUtf16Le(std::string_view ansi);
