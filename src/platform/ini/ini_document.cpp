#include "platform/ini/ini_document.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/ini/ini_line_pool.h"
#include "platform/ini/ini_text.h"

namespace {

IniLine NewLine(std::string text)
{
    return IniLine::Made(std::move(text), IniLineEnd::CrLf);
}

std::string KeyLineText(std::string_view key, std::string_view value)
{
    std::string text(TrimIni(key));
    text += '=';
    text += value;
    return text;
}

// A header line: "[" is its first character after blanks.
bool StartsSection(std::string_view line)
{
    const std::string_view text = TrimIni(line);
    return !text.empty() && text.front() == '[';
}

} // namespace

IniDocument::IniDocument() : m_blocks(1) {}

IniDocument::IniDocument(std::string_view bytes) : m_blocks(1)
{
    Parse(std::make_shared<const std::string>(bytes));
}

IniDocument::IniDocument(std::shared_ptr<const std::string> bytes) : m_blocks(1)
{
    Parse(std::move(bytes));
}

IniDocument::~IniDocument()
{
    for (Block& block : m_blocks)
        IniLinePool::Give(std::move(block.lines));
}

void IniDocument::Parse(std::shared_ptr<const std::string> bytes)
{
    m_encoding = DetectIniEncoding(*bytes);
    if (m_encoding == IniEncoding::Ansi) {
        m_text = std::move(bytes);
        ParseAnsi();
    } else {
        TakeLines(SplitIniLines(*bytes, m_encoding));
    }
    for (Block& block : m_blocks)
        IndexKeys(block);
    IndexSections();
}

// Two passes over the bytes: the first counts each block's lines, so the second puts
// every line straight into a block of the right size, with no list of all lines between.
void IniDocument::ParseAnsi()
{
    const std::string_view text = *m_text;
    std::vector<std::size_t> counts{0};
    ForEachAnsiLine(text, [&counts](std::string_view line, IniLineEnd) {
        if (StartsSection(line))
            counts.push_back(0);
        ++counts.back();
    });
    m_blocks.resize(counts.size());
    for (std::size_t b = 0; b < counts.size(); ++b)
        m_blocks[b].lines = IniLinePool::Take(counts[b]);
    std::size_t block = 0;
    ForEachAnsiLine(text, [this, &block](std::string_view line, IniLineEnd end) {
        IniLine parsed(line, end);
        if (parsed.Kind() == IniLineKind::Section)
            ++block;
        m_blocks[block].lines.push_back(std::move(parsed));
    });
}

void IniDocument::TakeLines(IniLines split)
{
    m_text = std::move(split.text);
    m_raw = std::move(split.raw);
    for (IniLine& line : split.lines) {
        if (line.Kind() == IniLineKind::Section)
            m_blocks.emplace_back();
        m_blocks.back().lines.push_back(std::move(line));
    }
}

std::string IniDocument::Serialize() const
{
    std::string out;
    if (m_encoding == IniEncoding::Utf16Le)
        out += kUtf16LeBom;
    for (const Block& block : m_blocks) {
        for (const IniLine& line : block.lines)
            line.AppendTo(out, m_encoding);
    }
    return out;
}

void IniDocument::IndexKeys(Block& block)
{
    block.keys.Clear();
    block.keys.Reserve(block.lines.size());
    block.lastKey = -1;
    const auto nameAt = [&block](std::uint32_t line) { return block.lines[line].Name(); };
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        IniLine& line = block.lines[i];
        line.SetFirstOfName(false);
        if (line.Kind() != IniLineKind::Key)
            continue;
        line.SetFirstOfName(block.keys.Add(line.Name(), static_cast<std::uint32_t>(i), nameAt));
        block.lastKey = static_cast<int>(i);
    }
}

void IniDocument::IndexSections()
{
    m_sections.Clear();
    m_sections.Reserve(m_blocks.size());
    const auto nameAt = [this](std::uint32_t block) { return m_blocks[block].lines.front().Name(); };
    for (std::size_t b = 1; b < m_blocks.size(); ++b)
        m_sections.Add(m_blocks[b].lines.front().Name(), static_cast<std::uint32_t>(b), nameAt);
}

const IniDocument::Block* IniDocument::FindBlock(std::string_view section) const
{
    const auto found =
        m_sections.Find(section, [this](std::uint32_t block) { return m_blocks[block].lines.front().Name(); });
    return found ? &m_blocks[*found] : nullptr;
}

IniDocument::Block* IniDocument::FindBlock(std::string_view section)
{
    return const_cast<Block*>(std::as_const(*this).FindBlock(section));
}

const IniLine* IniDocument::FindLine(const Block& block, std::string_view key)
{
    const auto found = block.keys.Find(key, [&block](std::uint32_t line) { return block.lines[line].Name(); });
    return found ? &block.lines[*found] : nullptr;
}

int IniDocument::SectionNumber(std::string_view section) const
{
    const Block* block = FindBlock(section);
    return block ? static_cast<int>(block - m_blocks.data()) : -1;
}

// The first key line of that name among the few lines around `near`, closest first;
// only such a line can be the one the index holds for the name.
const IniLine* IniDocument::FindNear(const Block& block, std::string_view trimmedKey, std::uint32_t near)
{
    constexpr std::ptrdiff_t kReach = 8;
    const auto size = static_cast<std::ptrdiff_t>(block.lines.size());
    for (std::ptrdiff_t step = 0; step <= 2 * kReach; ++step) {
        const std::ptrdiff_t at = near + (step % 2 == 1 ? (step + 1) / 2 : -(step / 2));
        if (at < 0 || at >= size)
            continue;
        const IniLine& line = block.lines[static_cast<std::size_t>(at)];
        if (line.FirstOfName() && line.Name().size() == trimmedKey.size() && IniFoldedEqual(line.Name(), trimmedKey))
            return &line;
    }
    return nullptr;
}

std::optional<std::string_view> IniDocument::FindIn(int section, std::string_view key, std::uint32_t* near) const
{
    if (section < 0)
        return std::nullopt;
    const Block& block = m_blocks[static_cast<std::size_t>(section)];
    const IniLine* line = near ? FindNear(block, TrimIni(key), *near) : nullptr;
    if (!line)
        line = FindLine(block, key);
    if (!line)
        return std::nullopt;
    if (near)
        *near = static_cast<std::uint32_t>(line - block.lines.data());
    return line->Value();
}

std::optional<std::string_view> IniDocument::Find(std::string_view section, std::string_view key) const
{
    const Block* block = FindBlock(section);
    const IniLine* line = block ? FindLine(*block, key) : nullptr;
    if (!line)
        return std::nullopt;
    return line->Value();
}

bool IniDocument::HasKeys(std::string_view section) const
{
    const Block* block = FindBlock(section);
    return block && block->lastKey >= 0;
}

std::vector<std::string> IniDocument::SectionValues(std::string_view section) const
{
    std::vector<std::string> values;
    const Block* block = FindBlock(section);
    if (!block)
        return values;
    for (const IniLine& line : block->lines) {
        if (line.Kind() != IniLineKind::Key)
            continue;
        std::string entry(line.Name());
        entry += '=';
        entry += FindLine(*block, line.Name())->Value();
        values.push_back(std::move(entry));
    }
    return values;
}

IniLine* IniDocument::LastLine()
{
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
        if (!block->lines.empty())
            return &block->lines.back();
    }
    return nullptr;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    Block* block = FindBlock(section);
    if (!block) {
        if (IniLine* last = LastLine())
            last->EnsureEnd();
        else if (m_encoding == IniEncoding::Utf16Le)
            m_blocks.front().lines.push_back(NewLine("")); // Windows puts an empty line after a lone byte-order mark
        Block added;
        added.lines.push_back(NewLine("[" + std::string(TrimIni(section)) + "]"));
        added.lines.push_back(NewLine(KeyLineText(key, value)));
        IndexKeys(added);
        m_blocks.push_back(std::move(added));
        // Only the new name joins the index: indexing them all again made an import of
        // many sections quadratic.
        const auto nameAt = [this](std::uint32_t b) { return m_blocks[b].lines.front().Name(); };
        m_sections.Add(m_blocks.back().lines.front().Name(), static_cast<std::uint32_t>(m_blocks.size() - 1), nameAt);
        return;
    }
    if (IniLine* line = const_cast<IniLine*>(FindLine(*block, key))) {
        line->SetValue(value);
        line->EnsureEnd(); // the file's last line, written again, ends with CR LF as Windows writes it
        return;
    }
    // The new key follows the last key line (or the header); later lines hold no key,
    // so the key index of the block stays valid.
    const std::size_t after = block->lastKey >= 0 ? static_cast<std::size_t>(block->lastKey) : 0;
    block->lines[after].EnsureEnd();
    block->lines.insert(block->lines.begin() + static_cast<std::ptrdiff_t>(after + 1),
                        NewLine(KeyLineText(key, value)));
    block->lastKey = static_cast<int>(after + 1);
    block->lines[after + 1].SetFirstOfName(
        block->keys.Add(TrimIni(key), static_cast<std::uint32_t>(after + 1),
                        [block](std::uint32_t line) { return block->lines[line].Name(); }));
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    Block* block = FindBlock(section);
    const IniLine* line = block ? FindLine(*block, key) : nullptr;
    if (!line)
        return false;
    block->lines.erase(block->lines.begin() + (line - block->lines.data()));
    IndexKeys(*block);
    return true;
}

// True when the lines kept by erasing the block at index would begin the file with the
// UTF-16LE byte-order mark: the whole file would then read as UTF-16 and lose every key.
bool IniDocument::ErasureWouldStartWithBom(std::size_t index) const
{
    if (m_encoding != IniEncoding::Ansi || index != 1 || !m_blocks[0].lines.empty())
        return false;
    for (const IniLine& line : m_blocks[index].lines) {
        if (line.Kind() == IniLineKind::Section || line.Kind() == IniLineKind::Key)
            continue;
        std::string bytes;
        line.AppendTo(bytes, m_encoding);
        return bytes.starts_with(kUtf16LeBom);
    }
    return false;
}

bool IniDocument::EraseSection(std::string_view section)
{
    Block* block = FindBlock(section);
    if (!block)
        return false;
    const std::size_t index = static_cast<std::size_t>(block - m_blocks.data());
    if (ErasureWouldStartWithBom(index)) {
        // Keep the header: a section without keys reads exactly as a missing one.
        std::erase_if(block->lines, [](const IniLine& line) { return line.Kind() == IniLineKind::Key; });
        IndexKeys(*block);
        return true;
    }
    // The kept lines hold no key, so they may join the previous block unindexed.
    std::vector<IniLine>& previous = m_blocks[index - 1].lines;
    for (IniLine& line : m_blocks[index].lines) {
        if (line.Kind() != IniLineKind::Section && line.Kind() != IniLineKind::Key)
            previous.push_back(std::move(line));
    }
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
    IndexSections();
    return true;
}
