#include "library/library_read_ahead.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/library_order.h"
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

// A node as the maker of a test makes it: with the thread that made it.
struct RecordedNode final : MadeNode {
    LibraryNode node;
    std::thread::id madeBy;
};

std::unique_ptr<MadeNode> Record(LibraryNode&& node)
{
    auto made = std::make_unique<RecordedNode>();
    made->node = std::move(node);
    made->madeBy = std::this_thread::get_id();
    return made;
}

// Every node a read ahead with the maker above gives, in its order; nullopt when it
// gives false.
std::optional<std::vector<LibraryNode>> TakeAll(LibraryReadAhead& ahead, const IniView& current)
{
    std::vector<LibraryNode> library;
    const bool taken = ahead.TakeEach(current, [&library](std::unique_ptr<MadeNode> made) {
        library.push_back(std::move(static_cast<RecordedNode&>(*made).node));
    });
    if (!taken)
        return std::nullopt;
    return library;
}

const std::vector<std::string> Unsorted{"[A]", "Root=Labor", "0Titel=Zeta", "1Titel=alpha", "[B]", "Root=Dach"};
const std::vector<std::string> Sorted{"Dach", "Labor", "  alpha", "  Zeta"};

TEST(LibraryReadAhead, GivesTheSortedLibraryOfTheUnchangedFile)
{
    const LibraryFile file(Unsorted);
    LibraryReadAhead ahead(file.path(), Record);
    const auto library = TakeAll(ahead, IniFile(file.path()).View());
    ASSERT_TRUE(library.has_value());
    EXPECT_EQ(Titles(*library), Sorted);
    EXPECT_EQ(Titles(*library), Titles(LoadSortedLibrary(IniFile(file.path()).View())));
    EXPECT_FALSE(TakeAll(ahead, IniFile(file.path()).View()).has_value()) << "given once only";
}

// The file the caller sees now is not the version that was read ahead (here: not even
// the same file, so the outcome does not hang on when the thread ran): it must read again.
TEST(LibraryReadAhead, GivesNothingForAnotherVersion)
{
    const LibraryFile file(Unsorted);
    const LibraryFile changed({"[A]", "Root=Labor", "0Titel=Beta"});
    LibraryReadAhead ahead(file.path(), Record);
    const IniView other = IniFile(changed.path()).View();
    ASSERT_FALSE(IniFile(file.path()).View().IsVersionOf(other));
    EXPECT_FALSE(TakeAll(ahead, other).has_value());
}

TEST(LibraryReadAhead, AMissingFileIsAnEmptyLibrary)
{
    const LibraryFile file;
    const std::string missing = file.folder() + "/fehlt.ini";
    LibraryReadAhead ahead(missing, Record);
    const auto library = TakeAll(ahead, IniFile(missing).View());
    ASSERT_TRUE(library.has_value());
    EXPECT_TRUE(library->empty());
}

std::vector<std::string> SixNodes()
{
    std::vector<std::string> lines;
    for (const char letter : std::string("ABCDEF")) {
        lines.push_back(std::string("[") + letter + "]");
        lines.push_back(std::string("Root=Standort ") + static_cast<char>('Z' - (letter - 'A')));
        for (int n = 0; n < 50; ++n)
            lines.push_back(std::to_string(n) + "Titel=Platz " + std::to_string((n * 7) % 50));
    }
    return lines;
}

// The taker makes nodes from the front while the thread, once it has read everything,
// makes them from the back; the taker gets every node, with all its entries, in the
// tree's order. Here the taker holds on to its first node until the thread has made the
// last one.
TEST(LibraryReadAhead, TheTakerAndTheThreadShareTheMakingInTheTreesOrder)
{
    const LibraryFile file(SixNodes());
    std::mutex mutex;
    std::condition_variable made;
    bool lastMadeElsewhere = false;
    const std::thread::id taker = std::this_thread::get_id();
    LibraryReadAhead ahead(file.path(), [&](LibraryNode&& node) {
        const bool last = node.Node.Title == "Standort Z";
        std::unique_ptr<MadeNode> recorded = Record(std::move(node));
        {
            const std::lock_guard lock(mutex);
            lastMadeElsewhere = lastMadeElsewhere || (last && std::this_thread::get_id() != taker);
        }
        made.notify_all();
        return recorded;
    });
    std::vector<LibraryNode> given;
    std::vector<bool> madeByTaker;
    ASSERT_TRUE(ahead.TakeEach(IniFile(file.path()).View(), [&](std::unique_ptr<MadeNode> node) {
        auto& recorded = static_cast<RecordedNode&>(*node);
        if (given.empty()) {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(made.wait_for(lock, std::chrono::seconds(10), [&] { return lastMadeElsewhere; }));
        }
        EXPECT_EQ(recorded.node.Entries.size(), 50u) << recorded.node.Node.Title;
        madeByTaker.push_back(recorded.madeBy == taker);
        given.push_back(std::move(recorded.node));
    }));
    EXPECT_EQ(Titles(given), Titles(LoadSortedLibrary(IniFile(file.path()).View())));
    EXPECT_FALSE(madeByTaker.back());
    EXPECT_FALSE(ahead.TakeEach(IniFile(file.path()).View(), [](std::unique_ptr<MadeNode>) { FAIL() << "twice"; }));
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
    for (int i = 0; i < 20; ++i) {
        // The second is dropped first, mostly while it still reads; the first later,
        // mostly while it makes.
        LibraryReadAhead first(file.path(), Record);
        LibraryReadAhead second(file.path(), Record);
    }
}

} // namespace
