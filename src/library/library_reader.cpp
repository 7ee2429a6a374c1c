#include "library/library_reader.h"

#include "platform/ini/ini_file.h"
#include "library/config_keys.h"
#include "library/node_letters.h"

namespace {

using namespace ConfigKeys;

LibraryItem ReadEntry(const IniFile& ini, const std::string& section, const std::string& entry,
                      const std::string& title)
{
    LibraryItem item;
    item.Title = title;
    Tdaten& record = item.Record;
    record.IP = ini.ReadString(section, EntryKey(entry, IP), {});
    record.Subnet = ini.ReadString(section, EntryKey(entry, Subnet), {});
    record.GW = ini.ReadString(section, EntryKey(entry, GW), {});
    record.Hinweis = ini.ReadString(section, EntryKey(entry, Hinweis), {});
    record.DNS = ini.ReadString(section, EntryKey(entry, DNS), {});
    record.Section = section;
    record.Entry = entry;
    return item;
}

std::vector<LibraryItem> ReadEntries(const IniFile& ini, const std::string& section)
{
    std::vector<LibraryItem> entries;
    for (int n = 0;; ++n) {
        const std::string entry = std::to_string(n);
        const std::string title = ini.ReadString(section, EntryKey(entry, Titel), {});
        if (title.empty())
            return entries;
        entries.push_back(ReadEntry(ini, section, entry, title));
    }
}

} // namespace

std::vector<LibraryNode> ReadLibrary(const IniFile& ini)
{
    std::vector<LibraryNode> nodes;
    for (int position = 0; position < NodeLetterCount; ++position) {
        const std::string section = NodeLetter(position);
        const std::string title = ini.ReadString(section, Root, MissingMarker);
        if (title == MissingMarker)
            break;
        LibraryNode node;
        node.Node.Title = title;
        node.Node.Record.Section = section;
        node.Entries = ReadEntries(ini, section);
        nodes.push_back(std::move(node));
    }
    return nodes;
}
