// The library sorted before the tree is built: nodes and each node's entries in the
// tree's order, entries staying with their records, equal titles in file order.
#include "library/library_order.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/collation.h"

#include <algorithm>
#include <cstdint>

namespace {

// The test literals are UTF-8 while library titles are held in the ANSI code page, so titles are
// converted here before the collation sees them.
std::string Ansi(const char* utf8)
{
    return ToAnsi(QString::fromUtf8(utf8));
}

LibraryItem Item(const char* title, const std::string& entry)
{
    LibraryItem item;
    item.Title = Ansi(title);
    item.Record.Entry = entry;
    item.Record.IP = "10.0.0." + entry;
    return item;
}

std::vector<std::string> TitlesAndEntries(const std::vector<LibraryItem>& items)
{
    std::vector<std::string> out;
    for (const LibraryItem& item : items)
        out.push_back(FromAnsi(item.Title).toStdString() + "#" + item.Record.Entry + "@" + item.Record.IP);
    return out;
}

TEST(SortLibrary, SortsEntriesWithTheirRecordsAndKeepsEqualTitlesInFileOrder)
{
    LibraryNode node;
    node.Node.Title = "n";
    const char* titles[] = {"Straße", "b", "Strasse", "Äpfel", "a", "Straße", "co-op", "coop", "10", "2"};
    // The index becomes the entry number, which tells the two "Straße" apart as 0 and 5.
    for (int i = 0; i < 10; ++i)
        node.Entries.push_back(Item(titles[i], std::to_string(i)));
    std::vector<LibraryNode> library{node};
    SortLibrary(library);
    // Digits compare as characters, so "10" comes before "2". "Straße" and "Strasse" compare
    // equal, which leaves 0, 2 and 5 in file order.
    EXPECT_EQ(TitlesAndEntries(library[0].Entries),
              (std::vector<std::string>{"10#8@10.0.0.8", "2#9@10.0.0.9", "a#4@10.0.0.4", "Äpfel#3@10.0.0.3",
                                        "b#1@10.0.0.1", "coop#7@10.0.0.7", "co-op#6@10.0.0.6", "Straße#0@10.0.0.0",
                                        "Strasse#2@10.0.0.2", "Straße#5@10.0.0.5"}));
}

TEST(SortLibrary, KeepsManyEqualTitlesInFileOrder)
{
    LibraryNode node;
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        // Numbers run down from 59 to 0 while two equal spellings alternate, so a sort that broke
        // ties by number or by spelling would fail.
        node.Entries.push_back(Item(i % 2 ? "Strasse" : "Straße", std::to_string(59 - i)));
        expected.push_back(std::to_string(59 - i));
    }
    std::vector<LibraryNode> library{node};
    SortLibrary(library);
    std::vector<std::string> entries;
    for (const LibraryItem& item : library[0].Entries)
        entries.push_back(item.Record.Entry);
    EXPECT_EQ(entries, expected);
}

TEST(SortLibrary, SortsNodesWithTheirEntries)
{
    std::vector<LibraryNode> library(3);
    const char* titles[] = {"Zentrale", "", "büro"};
    for (int i = 0; i < 3; ++i) {
        library[i].Node.Title = Ansi(titles[i]);
        library[i].Node.Record.Section = std::string(1, static_cast<char>('A' + i));
        library[i].Entries.push_back(Item("x", std::to_string(i)));
    }
    SortLibrary(library);
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(library[0].Node.Record.Section, "B"); // the empty title first
    EXPECT_EQ(library[1].Node.Record.Section, "C");
    EXPECT_EQ(library[2].Node.Record.Section, "A");
    // Entry 0 was put under "Zentrale", so it must have moved from first to last place with its
    // node.
    EXPECT_EQ(library[2].Entries[0].Record.Entry, "0");
}

} // namespace

// Hundreds of shuffled titles, many of them equal: the order and every record's place
// must be those of a stable sort with the tree's comparison.
TEST(SortLibrary, AgreesWithAStableSortOnAShuffledNode)
{
    const char* words[] = {"Netz", "büro", "Büro", "Labor", "co-op", "coop", "10", "2", "Straße", "Strasse", ""};
    LibraryNode node;
    std::uint32_t seed = 7;
    for (int i = 0; i < 500; ++i) {
        // Unsigned arithmetic wraps, so each run gives the same sequence. The first step yields
        // 3429651764; its upper half is 52332, and 52332 % 11 = 5 picks "coop" for entry 0.
        seed = seed * 1103515245u + 12345u;
        node.Entries.push_back(Item(words[(seed >> 16) % std::size(words)], std::to_string(i)));
    }
    std::vector<LibraryItem> expected = node.Entries;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const LibraryItem& a, const LibraryItem& b) { return AnsiCompare(a.Title, b.Title) < 0; });
    std::vector<LibraryNode> library{node};
    SortLibrary(library);
    EXPECT_EQ(TitlesAndEntries(library[0].Entries), TitlesAndEntries(expected));
}
