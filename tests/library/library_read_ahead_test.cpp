#include "library/library_read_ahead.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"

namespace {

std::vector<std::string> Titles(const std::vector<LibraryNode>& library)
{
    std::vector<std::string> titles;
    for (const LibraryNode& node : library) {
        titles.push_back(node.Node.Title);
        for (const LibraryItem& entry : node.Entries)
            titles.push_back("  " + entry.Title);
    }
    return titles;
}

const std::vector<std::string> Unsorted{"[A]", "Root=Labor", "0Titel=Zeta", "1Titel=alpha", "[B]", "Root=Dach"};
const std::vector<std::string> Sorted{"Dach", "Labor", "  alpha", "  Zeta"};

TEST(LibraryReadAhead, GivesTheSortedLibraryOfTheUnchangedFile)
{
    const LibraryFile file(Unsorted);
    LibraryReadAhead ahead(file.path());
    const auto library = ahead.Take(IniFile(file.path()).View());
    ASSERT_TRUE(library.has_value());
    EXPECT_EQ(Titles(*library), Sorted);
    EXPECT_EQ(Titles(*library), Titles(LoadSortedLibrary(IniFile(file.path()).View())));
    EXPECT_FALSE(ahead.Take(IniFile(file.path()).View()).has_value()) << "given once only";
}

// The file the caller sees now is not the version that was read ahead (here: not even
// the same file, so the outcome does not hang on when the thread ran): it must read again.
TEST(LibraryReadAhead, GivesNothingForAnotherVersion)
{
    const LibraryFile file(Unsorted);
    const LibraryFile changed({"[A]", "Root=Labor", "0Titel=Beta"});
    LibraryReadAhead ahead(file.path());
    const IniView other = IniFile(changed.path()).View();
    ASSERT_FALSE(IniFile(file.path()).View().IsVersionOf(other));
    EXPECT_FALSE(ahead.Take(other).has_value());
}

TEST(LibraryReadAhead, AMissingFileIsAnEmptyLibrary)
{
    const LibraryFile file;
    const std::string missing = file.folder() + "/fehlt.ini";
    LibraryReadAhead ahead(missing);
    const auto library = ahead.Take(IniFile(missing).View());
    ASSERT_TRUE(library.has_value());
    EXPECT_TRUE(library->empty());
}

// The window builds the items of each node as it comes: every node with all its
// entries, in the tree's order, as the whole library loads.
TEST(LibraryReadAhead, GivesTheNodesOneByOneInTheTreesOrder)
{
    std::vector<std::string> lines;
    for (const char letter : std::string("ABCDEF")) {
        lines.push_back(std::string("[") + letter + "]");
        lines.push_back(std::string("Root=Standort ") + static_cast<char>('Z' - (letter - 'A')));
        for (int n = 0; n < 50; ++n)
            lines.push_back(std::to_string(n) + "Titel=Platz " + std::to_string((n * 7) % 50));
    }
    const LibraryFile file(lines);
    LibraryReadAhead ahead(file.path());
    std::vector<LibraryNode> given;
    ASSERT_TRUE(ahead.TakeEach(IniFile(file.path()).View(), [&given](LibraryNode&& node) {
        EXPECT_EQ(node.Entries.size(), 50u) << node.Node.Title;
        given.push_back(std::move(node));
    }));
    EXPECT_EQ(Titles(given), Titles(LoadSortedLibrary(IniFile(file.path()).View())));
    EXPECT_EQ(given.front().Node.Title, "Standort U");
    EXPECT_FALSE(ahead.TakeEach(IniFile(file.path()).View(), [](LibraryNode&&) { FAIL() << "given twice"; }));
}

// A window that never loads (it failed to start) ends the read ahead without waiting
// for the rest of a large library.
TEST(LibraryReadAhead, EndsWhenNothingIsTaken)
{
    std::vector<std::string> lines;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        lines.push_back(std::string("[") + letter + "]");
        lines.push_back("Root=Standort");
        for (int n = 0; n < 400; ++n)
            lines.push_back(std::to_string(n) + "Titel=Platz");
    }
    const LibraryFile file(lines);
    for (int i = 0; i < 20; ++i)
        LibraryReadAhead ahead(file.path());
}

} // namespace
