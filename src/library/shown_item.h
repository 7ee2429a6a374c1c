#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/library_reader.h"
#include "library/tdaten.h"

class IniView;

// One item of the library as a window shows it: its place and everything the last load
// read there. A window acts on an item only while the file holds exactly this at that
// place, and finds it again only where exactly one place holds the same; a title alone
// names nothing, since several items may share it.
struct ShownItem {
    Tdaten Record;                        // the place (Section, Entry) and an entry's five values
    std::string Title;                    // as the file gives it back
    std::vector<std::string> EntryTitles; // a node's entries' titles in number order; empty for an entry

    bool IsNode() const { return Record.Entry.empty(); }
    bool operator==(const ShownItem&) const = default;
};

// True when both hold the same node or entry, wherever each stands.
bool SameContent(const ShownItem& first, const ShownItem& second);

// The shown item of an entry, and of a node with its entries (in any order).
ShownItem ShownEntry(const LibraryItem& entry);
ShownItem ShownNode(const LibraryNode& node);

// What a load reads at `section` / `entry` (an empty entry: the node itself), or
// nullopt when a load shows nothing there.
std::optional<ShownItem> ReadShownItem(const IniView& ini, const std::string& section, const std::string& entry);
