#include "library/library_reader.h"

#include <optional>
#include <string_view>

#include "library/config_keys.h"
#include "library/node_letters.h"
#include "platform/ini/ini_file.h"

namespace {

using namespace ConfigKeys;

// The value of one key of an entry; the key's text is built in a buffer reused for
// every key, so a read makes no string but the value.
class EntryReader {
public:
    EntryReader(const IniView& ini, const std::string& section, const std::string& entry)
        : m_ini(ini), m_section(section), m_key(entry), m_entrySize(entry.size())
    {
    }

    std::string operator()(const char* suffix) { return std::string(Find(suffix).value_or(std::string_view())); }

    std::optional<std::string_view> Find(const char* suffix)
    {
        m_key.resize(m_entrySize);
        m_key += suffix;
        return m_ini.Find(m_section, m_key);
    }

private:
    const IniView& m_ini;
    const std::string& m_section;
    std::string m_key;
    std::size_t m_entrySize;
};

LibraryItem ReadEntry(EntryReader& read, const std::string& section, std::string entry, std::string title)
{
    LibraryItem item;
    item.Title = std::move(title);
    Tdaten& record = item.Record;
    record.IP = read(IP);
    record.Subnet = read(Subnet);
    record.GW = read(GW);
    record.Hinweis = read(Hinweis);
    record.DNS = read(DNS);
    record.Section = section;
    record.Entry = std::move(entry);
    return item;
}

// The nodes without their entries.
std::vector<LibraryNode> ReadNodes(const IniView& ini)
{
    std::vector<LibraryNode> nodes;
    for (int position = 0; position < kNodeLetterCount; ++position) {
        const std::string section = NodeLetter(position);
        const std::string title = ini.ReadString(section, Root, MissingMarker);
        if (title == MissingMarker)
            break;
        LibraryNode node;
        node.Node.Title = title;
        node.Node.Record.Section = section;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace

// The entries of the node of one section.
std::vector<LibraryItem> ReadEntries(const IniView& ini, const std::string& section)
{
    std::vector<LibraryItem> entries;
    for (int n = 0;; ++n) {
        std::string entry = std::to_string(n);
        EntryReader read(ini, section, entry);
        const std::optional<std::string_view> title = read.Find(Titel);
        if (!title || *title == MissingMarker)
            return entries;
        entries.push_back(ReadEntry(read, section, std::move(entry), std::string(*title)));
    }
}

std::vector<LibraryNode> ReadLibrary(const IniFile& ini)
{
    return ReadLibrary(ini.View());
}

std::vector<LibraryNode> ReadLibrary(const IniView& ini)
{
    std::vector<LibraryNode> nodes = ReadNodes(ini);
    for (LibraryNode& node : nodes)
        node.Entries = ReadEntries(ini, node.Node.Record.Section);
    return nodes;
}
