#include "library/library_order.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/collation.h"

namespace {

// Sorts `items` by the titles that `titleOf` gives, stable.
template <typename Item, typename TitleOf>
void SortByTitle(std::vector<Item>& items, TitleOf titleOf)
{
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(AnsiSortKey(titleOf(items[i])), i);
    // Equal keys keep their positions in order: the index breaks the tie.
    std::sort(keys.begin(), keys.end());
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

} // namespace

void SortLibrary(std::vector<LibraryNode>& library)
{
    for (LibraryNode& node : library)
        SortByTitle(node.Entries, [](const LibraryItem& entry) -> const std::string& { return entry.Title; });
    SortByTitle(library, [](const LibraryNode& node) -> const std::string& { return node.Node.Title; });
}
