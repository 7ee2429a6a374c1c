#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_encoding.h"

enum class IniLineEnd : std::uint8_t { None, CrLf, Lf, Cr };

// What a line is to the reader: a section header ("[" is its first non-blank
// character), a comment (";"), a key line (holds "="), or anything else.
enum class IniLineKind : std::uint8_t { Other, Comment, Section, Key };

// One line of an INI file as Windows reads it. `text` is the line in Windows-1252
// without its line end. For a line read from a UTF-16LE file, `raw` holds its original
// bytes (text and line end), so an untouched line is written back byte for byte even
// when it holds characters Windows-1252 lacks; a changed line is encoded from `text`.
class IniLine {
public:
    IniLine(std::string text, IniLineEnd end, std::string raw = {});

    IniLineKind Kind() const { return m_kind; }
    IniLineEnd End() const { return m_end; }
    // The section name of a header, or the key name of a key line: trimmed, as spelt.
    std::string_view Name() const { return std::string_view(m_text).substr(m_nameBegin, m_nameSize); }
    // The value of a key line, trimmed, with one pair of matching outer quotes removed.
    std::string_view Value() const;

    // Replaces the value from where the old value starts to the end of the line; the
    // key's spelling and everything before the value stay, and so does the line end.
    void SetValue(std::string_view value);
    // Gives a line without a line end a CR LF, as Windows does before it adds a line.
    void EnsureEnd();

    void AppendTo(std::string& out, IniEncoding encoding) const;

private:
    void Classify();

    std::string m_text;
    std::string m_raw;
    IniLineEnd m_end;
    IniLineKind m_kind = IniLineKind::Other;
    std::uint32_t m_nameBegin = 0;
    std::uint32_t m_nameSize = 0;
    std::uint32_t m_valueBegin = 0;
    std::uint32_t m_valueSize = 0;
};

// Splits file bytes into lines: a line ends at CR LF, LF or a lone CR; the last line
// needs no line end. A UTF-16LE file's byte-order mark is not part of any line.
std::vector<IniLine> SplitIniLines(std::string_view bytes, IniEncoding encoding);
