/*
 * Looks up an entry in two steps: it collects the nodes with the title, then searches the entries
 * of all of them. The result points into library, which must outlive it unchanged.
 */
#include "cli/entry_lookup.h"

EntryLookup FindEntry(const std::vector<LibraryNode>& library, const std::string& node, const std::string& entry)
{
    EntryLookup result;
    std::vector<const LibraryNode*> namedNodes;
    for (const LibraryNode& candidate : library) {
        if (candidate.Node.Title == node)
            namedNodes.push_back(&candidate);
    }
    if (namedNodes.empty()) {
        result.outcome = EntryLookup::Outcome::UnknownNode;
        for (const LibraryNode& candidate : library)
            result.nodes.push_back(&candidate);
        return result;
    }
    for (const LibraryNode* candidate : namedNodes) {
        for (const LibraryItem& item : candidate->Entries) {
            if (item.Title == entry) {
                // The node is added once per match, so nodes[i] holds entries[i]; a node with the
                // title twice appears twice and makes the result Ambiguous.
                result.nodes.push_back(candidate);
                result.entries.push_back(&item);
            }
        }
    }
    if (result.entries.size() == 1) {
        result.outcome = EntryLookup::Outcome::Found;
        return result;
    }
    if (result.entries.size() > 1) {
        result.outcome = EntryLookup::Outcome::Ambiguous;
        return result;
    }
    result.outcome = EntryLookup::Outcome::UnknownEntry;
    // Without a match both lists are still empty here.
    result.nodes = namedNodes;
    for (const LibraryNode* candidate : namedNodes) {
        for (const LibraryItem& item : candidate->Entries)
            result.entries.push_back(&item);
    }
    return result;
}
