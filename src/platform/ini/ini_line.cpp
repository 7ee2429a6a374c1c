/*
 * Splits the bytes of an INI file into line records, sorts each into header, comment, key or
 * other, and writes records back as bytes. SplitIniLines first copies the bytes into a shared
 * buffer, and the records then hold views into it, so the buffers in IniLines must live as long as
 * the lines. A changed line switches to a text of its own and drops its raw bytes, which is how
 * AppendTo knows to encode it anew.
 */
#include "platform/ini/ini_line.h"

#include <bit>
#include <cstring>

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

// Adding 0x7F to a byte's low seven bits carries into its high bit unless they are all zero, and
// never into the next byte. For a matching byte x is 00: 00 + 7F gives 7F, and the complement
// leaves 80; for x = 01 the sum is 80 and nothing is left.
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each byte of `word` that equals `byte`, and no other bit.
std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (0x0101010101010101ull * byte);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    // Copied rather than read through a cast pointer, since a line may start at an unaligned
    // address.
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

// Eight bytes at a time: the scan for line ends is most of the work of a parse.
std::size_t IniLineStop(std::string_view bytes, std::size_t begin)
{
    const char* data = bytes.data();
    std::size_t stop = begin;
    for (; stop + 8 <= bytes.size(); stop += 8) {
        const std::uint64_t word = LoadWord(data + stop);
        const std::uint64_t ends = BytesEqual(word, '\r') | BytesEqual(word, '\n');
        // For "ab" CR LF the lowest set bit is bit 23, and 23 / 8 gives offset 2, the CR.
        if (ends != 0)
            return stop + static_cast<std::size_t>(std::countr_zero(ends)) / 8; // bytes are in little-endian order
    }
    // Fewer than eight bytes are left; loading a whole word here would read past the end.
    while (stop < bytes.size() && data[stop] != '\r' && data[stop] != '\n')
        ++stop;
    return stop;
}

namespace {

std::size_t CountLineFeeds(std::string_view bytes)
{
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        // One bit per matching byte, moved to the byte's lowest bit; the product adds
        // the eight bytes up into the top byte.
        const std::uint64_t ones = BytesEqual(LoadWord(bytes.data() + at), '\n') >> 7;
        count += static_cast<std::size_t>((ones * 0x0101010101010101ull) >> 56);
    }
    for (; at < bytes.size(); ++at)
        count += bytes[at] == '\n' ? 1 : 0;
    return count;
}

void SplitAnsi(std::string_view bytes, std::vector<IniLine>& lines)
{
    // Enough for files whose lines end in LF or CR LF, the last one perhaps without an end; with
    // lone CRs the table grows as it fills.
    lines.reserve(CountLineFeeds(bytes) + 1);
    ForEachAnsiLine(bytes, [&lines](std::string_view text, IniLineEnd end) { lines.emplace_back(text, end); });
}

char16_t UnitAt(std::string_view bytes, std::size_t unit)
{
    // Without the unsigned casts a byte from 0x80 up would be sign-extended and spoil the other
    // half of the unit.
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * unit]) |
                                 static_cast<unsigned char>(bytes[2 * unit + 1]) << 8);
}

// Where one line of a UTF-16LE file lies: its text in the converted buffer, its raw
// bytes in the file.
struct Utf16Line {
    std::size_t textBegin;
    std::size_t textSize;
    std::size_t rawBegin;
    std::size_t rawSize;
    IniLineEnd end;
};

// Works on whole units; a stray last byte belongs to no character and is dropped.
// The lines' texts are converted into one buffer, then the lines point into it.
void SplitUtf16Le(std::string_view bytes, IniLines& split)
{
    const std::size_t units = bytes.size() / 2;
    std::string text;
    std::vector<Utf16Line> found;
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
        // Positions are noted instead of views, because the buffer can move while later lines are
        // appended.
        const std::size_t textBegin = text.size();
        text += Utf16LeToAnsi(bytes.substr(2 * begin, 2 * (stop - begin)));
        found.push_back({textBegin, text.size() - textBegin, 2 * begin, 2 * (next - begin), end});
        begin = next;
    }
    // The views are taken only after this move, when the text has reached its final place.
    split.text = std::make_shared<const std::string>(std::move(text));
    const std::string_view all = *split.text;
    split.lines.reserve(found.size());
    for (const Utf16Line& line : found)
        split.lines.emplace_back(all.substr(line.textBegin, line.textSize), line.end,
                                 bytes.substr(line.rawBegin, line.rawSize));
}

} // namespace

// With 8-byte pointers the record is exactly 40 bytes: two pointers, five 4-byte numbers and four
// single bytes. One more field breaks this check.
static_assert(sizeof(IniLine) <= 40, "a line record stays small: a parse writes tens of thousands");

IniLine::IniLine(std::string_view text, IniLineEnd end, std::string_view raw)
    : m_data(text.data()), m_size(static_cast<std::uint32_t>(text.size())), m_end(end)
{
    // A line without raw bytes allocates nothing, which keeps the parse of an ANSI file cheap.
    if (!raw.empty())
        m_extra = std::make_unique<Extra>(Extra{nullptr, raw});
    Classify();
}

// The copy gets its own Extra but shares the text inside it, so the copied m_data stays valid even
// when the original is changed or destroyed.
IniLine::IniLine(const IniLine& other)
    : m_data(other.m_data), m_extra(other.m_extra ? std::make_unique<Extra>(*other.m_extra) : nullptr),
      m_size(other.m_size), m_nameBegin(other.m_nameBegin), m_nameSize(other.m_nameSize),
      m_valueBegin(other.m_valueBegin), m_valueSize(other.m_valueSize), m_end(other.m_end), m_kind(other.m_kind),
      m_rawEndAdded(other.m_rawEndAdded), m_firstOfName(other.m_firstOfName)
{
}

IniLine& IniLine::operator=(const IniLine& other)
{
    if (this != &other)
        *this = IniLine(other);
    return *this;
}

IniLine IniLine::Made(std::string text, IniLineEnd end)
{
    IniLine line({}, end);
    line.KeepOwn(std::make_shared<const std::string>(std::move(text)));
    return line;
}

// The line's text becomes `own` (a made or changed line has no raw bytes).
void IniLine::KeepOwn(std::shared_ptr<const std::string> own)
{
    // Points into the shared string object, which stays put when the pointer to it is moved below.
    m_data = own->data();
    m_size = static_cast<std::uint32_t>(own->size());
    m_extra = std::make_unique<Extra>(Extra{std::move(own), {}});
    m_rawEndAdded = false;
    Classify();
}

void IniLine::Classify()
{
    const std::string_view text = Text();
    m_kind = IniLineKind::Other;
    // Kinds without a name or value keep these zeros, so Name() is empty for them.
    m_nameBegin = m_nameSize = m_valueBegin = m_valueSize = 0;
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
        // "[ Root ]" gives begin 2 and end 6, so the name is "Root"; "[ ]" is still a header, with
        // an empty name.
        const std::size_t end = TrimEnd(text, begin, close == std::string_view::npos ? text.size() : close);
        m_kind = IniLineKind::Section;
        m_nameBegin = static_cast<std::uint32_t>(begin);
        m_nameSize = static_cast<std::uint32_t>(end > begin ? end - begin : 0);
        return;
    }
    // The first "=" divides the line, so a value may hold more of them. A line starting with "="
    // is a key line with an empty name.
    const std::size_t equals = text.find('=', first);
    if (equals == std::string_view::npos)
        return;
    m_kind = IniLineKind::Key;
    m_nameBegin = static_cast<std::uint32_t>(first);
    m_nameSize = static_cast<std::uint32_t>(TrimEnd(text, first, equals) - first);
    // For "Name = 5" the name is 0 to 4 and the value starts at 7. With nothing after the "=", the
    // value starts at the end of the text, where SetValue then appends.
    const std::size_t valueBegin = SkipBlanks(text, equals + 1);
    m_valueBegin = static_cast<std::uint32_t>(valueBegin);
    m_valueSize = static_cast<std::uint32_t>(TrimEnd(text, valueBegin, text.size()) - valueBegin);
}

std::string_view IniLine::Value() const
{
    return UnquoteIniValue({m_data + m_valueBegin, m_valueSize});
}

// Only for key lines: elsewhere m_valueBegin is 0 and the whole text would be replaced. Old quotes
// and trailing blanks go with the old value. The new text is built before KeepOwn lets go of the
// old one, so `value` may point into this line.
void IniLine::SetValue(std::string_view value)
{
    std::string text(Text().substr(0, m_valueBegin));
    text += value;
    KeepOwn(std::make_shared<const std::string>(std::move(text)));
}

void IniLine::EnsureEnd()
{
    if (m_end != IniLineEnd::None)
        return;
    m_end = IniLineEnd::CrLf;
    // The raw bytes are a view of the file and cannot grow, so AppendTo has to add the line end
    // after them.
    m_rawEndAdded = !Raw().empty();
}

void IniLine::AppendTo(std::string& out, IniEncoding encoding) const
{
    if (encoding == IniEncoding::Ansi) {
        out += Text();
        out += EndText(m_end);
    } else if (!Raw().empty()) {
        // The raw bytes already hold the line end that was read; only one added by EnsureEnd is
        // missing.
        out += Raw();
        if (m_rawEndAdded)
            out += AnsiToUtf16Le(EndText(m_end));
    } else {
        out += AnsiToUtf16Le(Text());
        out += AnsiToUtf16Le(EndText(m_end));
    }
}

IniLines SplitIniLines(std::string_view bytes, IniEncoding encoding)
{
    IniLines split;
    if (encoding == IniEncoding::Ansi) {
        // The lines point into this copy, so the caller's bytes may go away afterwards.
        split.text = std::make_shared<const std::string>(bytes);
        SplitAnsi(*split.text, split.lines);
    } else {
        // The byte-order mark is cut off unchecked, so the bytes must begin with it.
        split.raw = std::make_shared<const std::string>(bytes.substr(kUtf16LeBom.size()));
        SplitUtf16Le(*split.raw, split);
    }
    return split;
}
