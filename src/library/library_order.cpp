#include "library/library_order.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/collation.h"

namespace {

// Puts items[order[i]] at position i, moving each item once along the cycles of the
// permutation: no second vector of thousands of records is made.
template <typename Item> void Permute(std::vector<Item>& items, std::vector<std::size_t> order)
{
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (order[start] == start)
            continue;
        Item held = std::move(items[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

// Sorts `items` by the titles that `titleOf` gives, stable.
template <typename Item, typename TitleOf> void SortByTitle(std::vector<Item>& items, TitleOf titleOf)
{
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(AnsiSortKey(titleOf(items[i])), i);
    // Equal keys keep their positions in order: the index breaks the tie.
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys)
        order.push_back(key.second);
    Permute(items, std::move(order));
}

void SortNodes(std::vector<LibraryNode>& nodes)
{
    SortByTitle(nodes, [](const LibraryNode& node) -> const std::string& { return node.Node.Title; });
}

void SortEntries(std::vector<LibraryItem>& entries)
{
    SortByTitle(entries, [](const LibraryItem& entry) -> const std::string& { return entry.Title; });
}

} // namespace

std::vector<LibraryNode> LoadSortedLibrary(const IniView& ini)
{
    std::vector<LibraryNode> library = ReadLibrary(ini);
    SortLibrary(library);
    return library;
}

void SortLibrary(std::vector<LibraryNode>& library)
{
    for (LibraryNode& node : library)
        SortEntries(node.Entries);
    SortNodes(library);
}
