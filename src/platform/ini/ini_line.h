#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_encoding.h"

enum class IniLineEnd : std::uint8_t { None, CrLf, Lf, Cr };

// What a line is to the reader: a section header ("[" is its first non-blank
// character), a comment (";"), a key line (holds "="), or anything else.
enum class IniLineKind : std::uint8_t { Other, Comment, Section, Key };

// One line of an INI file as Windows reads it. Its text is the line in Windows-1252
// without its line end. A line read from a file does not copy its text: it points into
// the buffer its document keeps (the file's bytes), so that buffer must outlive it; a
// line the program makes or changes keeps its own text. For a line read from a UTF-16LE
// file, the raw bytes (text and line end) are kept as well, so an untouched line is
// written back byte for byte even when it holds characters Windows-1252 lacks; a
// changed line is encoded from its text.
class IniLine {
public:
    // A line read from a file; `text` and `raw` point into buffers that outlive it.
    IniLine(std::string_view text, IniLineEnd end, std::string_view raw = {});
    // A line the program makes: it keeps its text.
    static IniLine Made(std::string text, IniLineEnd end);

    IniLine(const IniLine& other);
    IniLine& operator=(const IniLine& other);
    IniLine(IniLine&&) noexcept = default;
    IniLine& operator=(IniLine&&) noexcept = default;
    ~IniLine() = default;

    IniLineKind Kind() const { return m_kind; }
    IniLineEnd End() const { return m_end; }
    std::string_view Text() const { return {m_data, m_size}; }
    // The section name of a header, or the key name of a key line: trimmed, as spelt.
    std::string_view Name() const { return {m_data + m_nameBegin, m_nameSize}; }
    // The value of a key line, trimmed, with one pair of matching outer quotes removed.
    std::string_view Value() const;

    // True for the first key line of its name in its section: the line a read by that
    // name finds. Kept by the document's index.
    bool FirstOfName() const { return m_firstOfName; }
    void SetFirstOfName(bool first) { m_firstOfName = first; }

    // Replaces the value from where the old value starts to the end of the line; the
    // key's spelling and everything before the value stay, and so does the line end.
    void SetValue(std::string_view value);
    // Gives a line without a line end a CR LF, as Windows does before it adds a line.
    void EnsureEnd();

    void AppendTo(std::string& out, IniEncoding encoding) const;

private:
    // What only some lines have: the text of a made or changed line (shared by copies,
    // never changed in place), and a UTF-16LE line's bytes as read.
    struct Extra {
        std::shared_ptr<const std::string> own;
        std::string_view raw;
    };

    void Classify();
    std::string_view Raw() const { return m_extra ? m_extra->raw : std::string_view(); }
    void KeepOwn(std::shared_ptr<const std::string> own);

    // Kept small: a library has tens of thousands of lines, and a parse writes them all.
    // The usual line, read from an ANSI file, needs nothing but these.
    const char* m_data = nullptr;
    std::unique_ptr<Extra> m_extra;
    std::uint32_t m_size = 0;
    std::uint32_t m_nameBegin = 0;
    std::uint32_t m_nameSize = 0;
    std::uint32_t m_valueBegin = 0;
    std::uint32_t m_valueSize = 0;
    IniLineEnd m_end;
    IniLineKind m_kind = IniLineKind::Other;
    bool m_rawEndAdded = false; // EnsureEnd gave a raw line its CR LF
    bool m_firstOfName = false;
};

// The lines of some file bytes, with the buffers they point into.
struct IniLines {
    std::shared_ptr<const std::string> text; // Windows-1252 text the lines point into
    std::shared_ptr<const std::string> raw;  // a UTF-16LE file's bytes, else null
    std::vector<IniLine> lines;

    auto begin() const { return lines.begin(); }
    auto end() const { return lines.end(); }
};

// Splits file bytes into lines: a line ends at CR LF, LF or a lone CR; the last line
// needs no line end. A UTF-16LE file's byte-order mark is not part of any line.
IniLines SplitIniLines(std::string_view bytes, IniEncoding encoding);

// Where the line that starts at `begin` ends: its first CR or LF, or the end.
std::size_t IniLineStop(std::string_view bytes, std::size_t begin);

// Calls f(text, end) for each line of Windows-1252 bytes, as SplitIniLines splits them,
// without storing them.
template <typename F> void ForEachAnsiLine(std::string_view bytes, F&& f)
{
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t stop = IniLineStop(bytes, begin);
        IniLineEnd end = IniLineEnd::None;
        std::size_t next = stop;
        if (stop < bytes.size()) {
            const bool cr = bytes[stop] == '\r';
            const bool crlf = cr && stop + 1 < bytes.size() && bytes[stop + 1] == '\n';
            end = crlf ? IniLineEnd::CrLf : (cr ? IniLineEnd::Cr : IniLineEnd::Lf);
            next = stop + (crlf ? 2 : 1);
        }
        f(bytes.substr(begin, stop - begin), end);
        begin = next;
    }
}
