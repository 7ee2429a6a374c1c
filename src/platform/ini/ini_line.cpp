#include "platform/ini/ini_line.h"

#include "platform/ini/ini_text.h"

namespace {

std::string_view EndText(IniLineEnd end)
{
    switch (end) {
    case IniLineEnd::CrLf:
        return "\r\n";
    case IniLineEnd::Lf:
        return "\n";
    case IniLineEnd::Cr:
        return "\r";
    case IniLineEnd::None:
        break;
    }
    return {};
}

std::size_t SkipBlanks(std::string_view text, std::size_t from)
{
    while (from < text.size() && IsIniBlank(text[from]))
        ++from;
    return from;
}

std::size_t TrimEnd(std::string_view text, std::size_t begin, std::size_t end)
{
    while (end > begin && IsIniBlank(text[end - 1]))
        --end;
    return end;
}

std::vector<IniLine> SplitAnsi(std::string_view bytes)
{
    std::vector<IniLine> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", begin);
        if (stop == std::string_view::npos) {
            lines.emplace_back(std::string(bytes.substr(begin)), IniLineEnd::None);
            break;
        }
        IniLineEnd end = IniLineEnd::Lf;
        std::size_t next = stop + 1;
        if (bytes[stop] == '\r') {
            const bool crlf = next < bytes.size() && bytes[next] == '\n';
            end = crlf ? IniLineEnd::CrLf : IniLineEnd::Cr;
            next += crlf ? 1 : 0;
        }
        lines.emplace_back(std::string(bytes.substr(begin, stop - begin)), end);
        begin = next;
    }
    return lines;
}

char16_t UnitAt(std::string_view bytes, std::size_t unit)
{
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * unit]) |
                                 static_cast<unsigned char>(bytes[2 * unit + 1]) << 8);
}

// Works on whole units; a stray last byte belongs to no character and is dropped.
std::vector<IniLine> SplitUtf16Le(std::string_view bytes)
{
    std::vector<IniLine> lines;
    const std::size_t units = bytes.size() / 2;
    std::size_t begin = 0;
    while (begin < units) {
        std::size_t stop = begin;
        while (stop < units && UnitAt(bytes, stop) != u'\r' && UnitAt(bytes, stop) != u'\n')
            ++stop;
        IniLineEnd end = IniLineEnd::None;
        std::size_t next = stop;
        if (stop < units) {
            const bool cr = UnitAt(bytes, stop) == u'\r';
            const bool crlf = cr && stop + 1 < units && UnitAt(bytes, stop + 1) == u'\n';
            end = crlf ? IniLineEnd::CrLf : (cr ? IniLineEnd::Cr : IniLineEnd::Lf);
            next = stop + (crlf ? 2 : 1);
        }
        std::string text = Utf16LeToAnsi(bytes.substr(2 * begin, 2 * (stop - begin)));
        lines.emplace_back(std::move(text), end, std::string(bytes.substr(2 * begin, 2 * (next - begin))));
        begin = next;
    }
    return lines;
}

} // namespace

IniLine::IniLine(std::string text, IniLineEnd end, std::string raw)
    : m_text(std::move(text)), m_raw(std::move(raw)), m_end(end)
{
    Classify();
}

void IniLine::Classify()
{
    const std::string_view text = m_text;
    const std::size_t first = SkipBlanks(text, 0);
    if (first == text.size())
        return;
    if (text[first] == ';') {
        m_kind = IniLineKind::Comment;
        return;
    }
    if (text[first] == '[') {
        // The name runs to the first "]", or to the end of the line when there is none.
        const std::size_t begin = SkipBlanks(text, first + 1);
        const std::size_t close = text.find(']', first + 1);
        const std::size_t end = TrimEnd(text, begin, close == std::string_view::npos ? text.size() : close);
        m_kind = IniLineKind::Section;
        m_nameBegin = static_cast<std::uint32_t>(begin);
        m_nameSize = static_cast<std::uint32_t>(end > begin ? end - begin : 0);
        return;
    }
    const std::size_t equals = text.find('=', first);
    if (equals == std::string_view::npos)
        return;
    m_kind = IniLineKind::Key;
    m_nameBegin = static_cast<std::uint32_t>(first);
    m_nameSize = static_cast<std::uint32_t>(TrimEnd(text, first, equals) - first);
    const std::size_t valueBegin = SkipBlanks(text, equals + 1);
    m_valueBegin = static_cast<std::uint32_t>(valueBegin);
    m_valueSize = static_cast<std::uint32_t>(TrimEnd(text, valueBegin, text.size()) - valueBegin);
}

std::string_view IniLine::Value() const
{
    return UnquoteIniValue(std::string_view(m_text).substr(m_valueBegin, m_valueSize));
}

void IniLine::SetValue(std::string_view value)
{
    m_text.resize(m_valueBegin);
    m_text += value;
    m_raw.clear();
    Classify();
}

void IniLine::EnsureEnd()
{
    if (m_end != IniLineEnd::None)
        return;
    m_end = IniLineEnd::CrLf;
    if (!m_raw.empty())
        m_raw += AnsiToUtf16Le("\r\n");
}

void IniLine::AppendTo(std::string& out, IniEncoding encoding) const
{
    if (encoding == IniEncoding::Ansi) {
        out += m_text;
        out += EndText(m_end);
    } else if (!m_raw.empty()) {
        out += m_raw;
    } else {
        out += AnsiToUtf16Le(m_text);
        out += AnsiToUtf16Le(EndText(m_end));
    }
}

std::vector<IniLine> SplitIniLines(std::string_view bytes, IniEncoding encoding)
{
    if (encoding == IniEncoding::Ansi)
        return SplitAnsi(bytes);
    return SplitUtf16Le(bytes.substr(kUtf16LeBom.size()));
}
