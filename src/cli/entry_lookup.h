#pragma once

#include <string>
#include <vector>

#include "library/library_reader.h"

// The entry named by a node title and an entry title, both as the tree shows them
// (Windows-1252 bytes, compared exactly). Titles need not be unique, so the pair is
// what must name one entry: two nodes "Labor" are fine as long as only one of them
// holds the entry asked for.
struct EntryLookup {
    enum class Outcome { Found, UnknownNode, UnknownEntry, Ambiguous };
    Outcome outcome = Outcome::UnknownNode;
    // Found: the one match. UnknownNode: every node. UnknownEntry: the entries of the
    // nodes with that title. Ambiguous: every match. Nodes carry their entries' titles
    // for the message; all in the order of the library given.
    std::vector<const LibraryNode*> nodes;
    std::vector<const LibraryItem*> entries;
};

EntryLookup FindEntry(const std::vector<LibraryNode>& library, const std::string& node, const std::string& entry);
