#include "library/library_order.h"

#include <algorithm>

#include "platform/collation.h"

void SortLibrary(std::vector<LibraryNode>& library)
{
    const auto byTitle = [](const LibraryItem& a, const LibraryItem& b) { return AnsiCompare(a.Title, b.Title) < 0; };
    for (LibraryNode& node : library)
        std::stable_sort(node.Entries.begin(), node.Entries.end(), byTitle);
    std::stable_sort(library.begin(), library.end(),
                     [&](const LibraryNode& a, const LibraryNode& b) { return byTitle(a.Node, b.Node); });
}
