#include "library/library_read_ahead.h"

#include <gtest/gtest.h>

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

} // namespace
