#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_line.h"
#include "platform/ini/ini_name_index.h"

// The parsed text of one INI file, read and edited as the Windows private-profile
// functions read and edit it. Section and key names are given as the caller has them
// (blanks around them are ignored, letters match in either case). Edits change only
// the lines they concern, so Serialize() gives back every other line byte for byte.
// Lookups are hashed, so reading many keys costs one parse, not one per key. The file's
// bytes are copied once into a buffer that copies of the document share; the lines
// point into it.
class IniDocument {
public:
    IniDocument();
    explicit IniDocument(std::string_view bytes);
    // Parses `bytes` without copying them: the document keeps the buffer.
    explicit IniDocument(std::shared_ptr<const std::string> bytes);
    IniDocument(const IniDocument&) = default;
    IniDocument& operator=(const IniDocument&) = default;
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;
    // Leaves the line tables to the next parse.
    ~IniDocument();

    IniEncoding Encoding() const { return m_encoding; }
    std::string Serialize() const;

    // The value of the first such key in the first such section; nullopt when missing.
    // Keys before the first section header belong to no section and are never found.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    // The first such section, as a number for FindIn; -1 when missing. For many reads of
    // one section's keys: the section is looked up once.
    int SectionNumber(std::string_view section) const;
    // Find within the section of that number (-1 finds nothing). `near`, when given, is
    // the line of the previous find in that section, and becomes this one's: keys read
    // in a row mostly stand close together, and a near line is found without the index.
    std::optional<std::string_view> FindIn(int section, std::string_view key, std::uint32_t* near = nullptr) const;
    // True when the first such section holds at least one key line.
    bool HasKeys(std::string_view section) const;
    // "name=value" for every key line of the first such section, in file order; a name
    // that occurs twice gives the first one's value both times, as a read by name does.
    std::vector<std::string> SectionValues(std::string_view section) const;

    // Sets the value of an existing key in place, or adds "key=value" after the
    // section's last key line, or adds "[section]" and the key at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's line; the header stays. False when there was no such key.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes the header and the key lines of the section; its comments and other
    // lines stay. False when there was no such section.
    bool EraseSection(std::string_view section);

private:
    // A section header with the lines up to the next header. The first block holds
    // the lines before the first header and has no header itself.
    struct Block {
        std::vector<IniLine> lines;
        IniNameIndex keys; // first key line of each name
        int lastKey = -1;
    };

    void Parse(std::shared_ptr<const std::string> bytes);
    void ParseAnsi();
    void TakeLines(IniLines split);
    bool ErasureWouldStartWithBom(std::size_t index) const;
    const Block* FindBlock(std::string_view section) const;
    Block* FindBlock(std::string_view section);
    static const IniLine* FindLine(const Block& block, std::string_view key);
    static const IniLine* FindNear(const Block& block, std::string_view trimmedKey, std::uint32_t near);
    static void IndexKeys(Block& block);
    void IndexSections();
    IniLine* LastLine();

    IniEncoding m_encoding = IniEncoding::Ansi;
    // What the lines read from the file point into.
    std::shared_ptr<const std::string> m_text;
    std::shared_ptr<const std::string> m_raw;
    std::vector<Block> m_blocks;
    IniNameIndex m_sections; // first block of each name
};
