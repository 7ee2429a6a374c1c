/*
 * Turns library data into ShownItem values that can be compared with what a window holds.
 * ReadShownItem reads the current state from the ini view and builds its result through ShownNode
 * or ShownEntry, the same functions that serve already loaded items, so both sides have the same
 * form. SameContent compares such values without their place.
 */
#include "library/shown_item.h"

#include <algorithm>

#include "library/config_keys.h"
#include "library/node_letters.h"
#include "platform/ini/ini_file.h"

namespace {

// The content of an item without its place.
ShownItem WithoutPlace(ShownItem item)
{
    item.Record.Section.clear();
    // The dash keeps IsNode false for an entry; with an empty text, an entry without values would
    // equal a node of the same title that has no entries.
    item.Record.Entry = item.IsNode() ? "" : "-";
    return item;
}

// A node shows only while every letter before it holds a node as well.
bool NodeShown(const IniView& ini, int position)
{
    for (int before = 0; before <= position; ++before) {
        // The marker as default tells a missing title from an empty one: a node with an empty
        // title still shows.
        if (ini.ReadString(NodeLetter(before), ConfigKeys::Root, ConfigKeys::MissingMarker) ==
            ConfigKeys::MissingMarker)
            return false;
    }
    return true;
}

// The number of an entry place as the window writes it ("0", "12"), or -1.
int EntryNumber(const std::string& entry)
{
    // Nine digits at most fit an int, so stoi cannot throw. Leading zeros are refused: "0" is a
    // number, "00" and "07" are not.
    if (entry.empty() || entry.size() > 9 || entry.find_first_not_of("0123456789") != std::string::npos ||
        (entry.size() > 1 && entry[0] == '0'))
        return -1;
    return std::stoi(entry);
}

} // namespace

bool SameContent(const ShownItem& first, const ShownItem& second)
{
    return WithoutPlace(first) == WithoutPlace(second);
}

ShownItem ShownEntry(const LibraryItem& entry)
{
    return {entry.Record, entry.Title, {}};
}

ShownItem ShownNode(const LibraryNode& node)
{
    std::vector<const LibraryItem*> entries;
    for (const LibraryItem& entry : node.Entries)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const LibraryItem* a, const LibraryItem* b) {
        // Compares as numbers, so "10" follows "9". Each Record.Entry must start with a number, or
        // stoi throws.
        return std::stoi(a->Record.Entry) < std::stoi(b->Record.Entry);
    });
    ShownItem item{node.Node.Record, node.Node.Title, {}};
    for (const LibraryItem* entry : entries)
        item.EntryTitles.push_back(entry->Title);
    return item;
}

std::optional<ShownItem> ReadShownItem(const IniView& ini, const std::string& section, const std::string& entry)
{
    const int position = NodeLetterPosition(section);
    if (position < 0 || !NodeShown(ini, position))
        return std::nullopt;
    const std::vector<LibraryItem> entries = ReadEntries(ini, section);
    if (entry.empty()) {
        LibraryNode node;
        node.Node.Title = ini.ReadString(section, ConfigKeys::Root, "");
        node.Node.Record.Section = section;
        node.Entries = entries;
        return ShownNode(node);
    }
    const int number = EntryNumber(entry);
    // The number serves as an index below, which relies on ReadEntries returning the entries in
    // number order from 0.
    if (number < 0 || number >= static_cast<int>(entries.size()))
        return std::nullopt;
    return ShownEntry(entries[static_cast<std::size_t>(number)]);
}
