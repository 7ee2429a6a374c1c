// Finding an entry by its node's and its own title, as the tree shows them.
#include <gtest/gtest.h>

#include "cli/entry_lookup.h"

namespace {

// Gives each entry a record that tells where it stands: the node's letter as Section and the
// position, counted from 0, as Entry. Node("Labor", "B", {"Platz 3", "Platz 1"}) so yields B0 and
// B1, which tells entries of equal title apart.
LibraryNode Node(const std::string& title, const std::string& letter, const std::vector<std::string>& entries)
{
    LibraryNode node;
    node.Node.Title = title;
    node.Node.Record.Section = letter;
    for (std::size_t n = 0; n < entries.size(); ++n)
        node.Entries.push_back({entries[n], Tdaten{{}, {}, {}, {}, {}, letter, std::to_string(n)}});
    return node;
}

// Two nodes share the title Labor and both hold a Platz 1, at A0 and B1; the tests for repeated
// and ambiguous titles depend on that. Changing titles or their order changes the expected places
// below.
const std::vector<LibraryNode> kLibrary = {
    Node("Labor", "A", {"Platz 1", "Platz 2"}),
    Node("Labor", "B", {"Platz 3", "Platz 1"}),
    Node("B\xfcro", "C", {"Empfang"}),
    Node("Leer", "D", {}),
};

// Keeps the order of the found entries, so the comparisons below check the order as well as the
// set.
std::vector<std::string> Where(const EntryLookup& found)
{
    std::vector<std::string> places;
    for (const LibraryItem* entry : found.entries)
        places.push_back(entry->Record.Section + entry->Record.Entry);
    return places;
}

// The first Labor node has no Platz 3, so the lookup must not stop there.
TEST(FindEntry, FindsThePairEvenWhenANodeTitleRepeats)
{
    const EntryLookup found = FindEntry(kLibrary, "Labor", "Platz 3");
    EXPECT_EQ(found.outcome, EntryLookup::Outcome::Found);
    EXPECT_EQ(Where(found), std::vector<std::string>{"B0"});
}

TEST(FindEntry, SamePairTwiceIsAmbiguous)
{
    const EntryLookup found = FindEntry(kLibrary, "Labor", "Platz 1");
    EXPECT_EQ(found.outcome, EntryLookup::Outcome::Ambiguous);
    EXPECT_EQ(Where(found), (std::vector<std::string>{"A0", "B1"}));
}

TEST(FindEntry, UnknownNodeOffersEveryNode)
{
    // Only the case of the first letter differs from an existing title.
    const EntryLookup found = FindEntry(kLibrary, "labor", "Platz 1");
    EXPECT_EQ(found.outcome, EntryLookup::Outcome::UnknownNode) << "titles match exactly";
    EXPECT_EQ(found.nodes.size(), kLibrary.size());
}

TEST(FindEntry, UnknownEntryOffersTheEntriesOfEveryNodeOfThatTitle)
{
    // "Platz" begins all four titles but equals none, so a prefix must not count as a match.
    const EntryLookup found = FindEntry(kLibrary, "Labor", "Platz");
    EXPECT_EQ(found.outcome, EntryLookup::Outcome::UnknownEntry);
    EXPECT_EQ(Where(found), (std::vector<std::string>{"A0", "A1", "B0", "B1"}));
}

TEST(FindEntry, NodeWithoutEntries)
{
    // The node itself is known, so the missing entry is reported and not the node.
    const EntryLookup found = FindEntry(kLibrary, "Leer", "");
    EXPECT_EQ(found.outcome, EntryLookup::Outcome::UnknownEntry);
    EXPECT_TRUE(found.entries.empty());
}

TEST(FindEntry, UmlautsAreWindows1252Bytes)
{
    EXPECT_EQ(FindEntry(kLibrary, "B\xfcro", "Empfang").outcome, EntryLookup::Outcome::Found);
    // The same word in UTF-8, where the umlaut takes two bytes, must not match.
    EXPECT_EQ(FindEntry(kLibrary, "B\xc3\xbcro", "Empfang").outcome, EntryLookup::Outcome::UnknownNode);
}

} // namespace
