/*
 * Runs LibraryEdits against small INI files and compares the bytes left behind with written-out
 * expectations. A library is a row of sections named by node letters, each with a Root key and
 * entries whose keys begin with their number. Deletion fills the hole with the last item, so the
 * expected lines show which keys move, which are rewritten in place and which vanish. Table rows
 * feed the small cases; separate tests cover a thousand entries, failing writes and the searches
 * for a free letter or entry number.
 */
#include "library/library_edits.h"

#include <gtest/gtest.h>

#include "support/core/table_helpers.h"

#include "platform/ini/ini_file.h"
#include "support/core/failing_writes.h"
#include "support/core/library_file.h"
#include "support/core/replace_counter.h"

namespace {

// Six keys of entry n in the order a full entry is written, values naming the entry.
Lines Entry(int n, bool withDns = true)
{
    const std::string k = std::to_string(n);
    Lines lines{k + "Titel=Eintrag " + k, k + "IP=10.0.0." + k};
    // Without this line the entry lacks the key altogether, which is how a row checks that a move
    // empties the old value instead of keeping it.
    if (withDns)
        lines.push_back(k + "DNS=10.0.1." + k);
    for (const std::string& line : Lines{k + "GW=10.0.2." + k, k + "Subnet=255.0.0." + k, k + "Hinweis=Notiz " + k})
        lines.push_back(line);
    return lines;
}

void Append(Lines& lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// ---- deleting an entry ----

struct EntryCase {
    // PrintTo shows this text on failure and RowName derives the test name from it. GoogleTest
    // needs distinct names within a suite, so rows must not share a text.
    const char* rule;
    Lines before;
    std::string section;
    int entry;
    Lines after;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.rule;
}

class DeleteEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DeleteEntry, LeavesExactlyTheExpectedFile)
{
    const EntryCase& c = GetParam();
    LibraryFile file(c.before);
    IniFile ini(file.path());
    // Counting starts after the file is set up, so it covers the deletion alone. With a single
    // replace no reader meets a state between copying the last entry and removing its old keys.
    ReplaceCounter versions(file.path());
    LibraryEdits::DeleteEntry(ini, c.section, c.entry);
    EXPECT_EQ(file.bytes(), Crlf(c.after));
    EXPECT_EQ(versions.count(), 1) << "one atomic replace";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteEntry,
    ::testing::Values(
        EntryCase{"middle entry takes the last entry and the last one goes",
                  Join({{"[A]", "Root=Labor"}, Entry(0), Entry(1), Entry(2), Entry(3)}), "A", 1,
                  Join({{"[A]", "Root=Labor"},
                        Entry(0),
                        {"1Titel=Eintrag 3", "1IP=10.0.0.3", "1DNS=10.0.1.3", "1GW=10.0.2.3", "1Subnet=255.0.0.3",
                         "1Hinweis=Notiz 3"},
                        Entry(2)})},
        EntryCase{"last entry loses its six keys and nothing else changes",
                  Join({{"[A]", "Root=Labor"}, Entry(0), Entry(1), Entry(2), {"[B]", "Root=Keller"}, Entry(0)}), "A", 2,
                  Join({{"[A]", "Root=Labor"}, Entry(0), Entry(1), {"[B]", "Root=Keller"}, Entry(0)})},
        EntryCase{"a value the last entry lacks becomes empty",
                  Join({{"[A]", "Root=Labor"}, Entry(0), Entry(1), Entry(2, false)}), "A", 1,
                  Join({{"[A]", "Root=Labor"},
                        Entry(0),
                        {"1Titel=Eintrag 2", "1IP=10.0.0.2", "1DNS=", "1GW=10.0.2.2", "1Subnet=255.0.0.2",
                         "1Hinweis=Notiz 2"}})},
        EntryCase{"an empty title still counts as the last entry",
                  Join({{"[A]", "Root=Labor"}, Entry(0), {"1Titel=", "1IP=10.9.9.9"}}),
                  "A",
                  0,
                  {"[A]", "Root=Labor", "0Titel=", "0IP=10.9.9.9", "0DNS=", "0GW=", "0Subnet=", "0Hinweis="}},
        EntryCase{"the only entry of a node leaves the bare node",
                  Join({{"[A]", "Root=Labor"}, Entry(0)}),
                  "A",
                  0,
                  {"[A]", "Root=Labor"}}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(DeleteEntryLarge, FirstOfAThousandEntriesTakesTheLastOne)
{
    Lines before{"[A]", "Root=Labor"};
    for (int n = 0; n < 1000; ++n)
        Append(before, Entry(n));
    Lines after{"[A]", "Root=Labor"};
    Append(after, {"0Titel=Eintrag 999", "0IP=10.0.0.999", "0DNS=10.0.1.999", "0GW=10.0.2.999", "0Subnet=255.0.0.999",
                   "0Hinweis=Notiz 999"});
    // Stops before 999, whose own keys must be gone; 1 to 998 stay untouched.
    for (int n = 1; n < 999; ++n)
        Append(after, Entry(n));
    LibraryFile file(before);
    IniFile ini(file.path());
    LibraryEdits::DeleteEntry(ini, "A", 0);
    EXPECT_EQ(file.bytes(), Crlf(after));
}

// ---- deleting a node ----

struct NodeCase {
    const char* rule;
    Lines before;
    std::string letter;
    Lines after;
};

void PrintTo(const NodeCase& c, std::ostream* os)
{
    *os << c.rule;
}

class DeleteNode : public ::testing::TestWithParam<NodeCase> {};

TEST_P(DeleteNode, LeavesExactlyTheExpectedFile)
{
    const NodeCase& c = GetParam();
    LibraryFile file(c.before);
    IniFile ini(file.path());
    ReplaceCounter versions(file.path());
    LibraryEdits::DeleteNode(ini, c.letter);
    EXPECT_EQ(file.bytes(), Crlf(c.after));
    EXPECT_EQ(versions.count(), 1) << "one atomic replace";
}

// In the first row D is the last node, so its keys end up under B at the place where D stood,
// behind C, and the old B vanishes with its entries and its stray IP key. The row past Z has 28
// nodes; the last, at the backslash, becomes B.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteNode,
    ::testing::Values(
        NodeCase{"middle node takes exactly the keys of the last node",
                 Join({{"[A]", "Root=Labor"},
                       Entry(0),
                       {"[B]", "Root=Weg", "IP=alt"},
                       Entry(0),
                       Entry(1),
                       {"[C]", "Root=Keller"},
                       {"[D]", "Root=Dach"},
                       Entry(0)}),
                 "B", Join({{"[A]", "Root=Labor"}, Entry(0), {"[C]", "Root=Keller"}, {"[B]", "Root=Dach"}, Entry(0)})},
        NodeCase{"last node is erased and nothing moves",
                 Join({{"[A]", "Root=Labor"}, {"[B]", "Root=Keller"}, {"[C]", "Root=Dach"}, Entry(0)}),
                 "C",
                 {"[A]", "Root=Labor", "[B]", "Root=Keller"}},
        NodeCase{"the only node leaves no section", Join({{"[A]", "Root=Labor"}, Entry(0)}), "A", {}},
        NodeCase{"the search for the last node goes on past Z", Nodes("ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\"), "B",
                 Join({Nodes("A"), Nodes("CDEFGHIJKLMNOPQRSTUVWXYZ["), {"[B]", "Root=Knoten \\"}})}),
    [](const auto& info) { return RowName(info.param.rule); });

// The byte \xdf is neither ASCII nor a complete UTF-8 character, so the comparison also shows that
// a move carries bytes over unconverted.
TEST(DeleteNodeLarge, MovesAllKeysOfALastNodeWithAThousandEntries)
{
    Lines before{"[A]", "Root=Labor", "[B]", "Root=Gro\xdf"};
    Lines after{"[A]", "Root=Gro\xdf"};
    for (int n = 0; n < 1000; ++n) {
        Append(before, Entry(n));
        Append(after, Entry(n));
    }
    LibraryFile file(before);
    IniFile ini(file.path());
    LibraryEdits::DeleteNode(ini, "A");
    EXPECT_EQ(file.bytes(), Crlf(after));
}

// Both calls need a move: node C would go to A, entry 1 to 0. They share one IniFile, so the
// second runs on an object whose previous write failed.
TEST(DeleteFaults, AFailingWriteLeavesTheFileByteForByte)
{
    const Lines lines =
        Join({{"[A]", "Root=Labor"}, Entry(0), Entry(1), {"[B]", "Root=Keller"}, {"[C]", "Root=Dach"}, Entry(0)});
    LibraryFile file(lines);
    const std::string before = file.bytes();
    IniFile ini(file.path());
    {
        FailingWrites failing;
        EXPECT_THROW(LibraryEdits::DeleteNode(ini, "A"), IniWriteError);
        EXPECT_THROW(LibraryEdits::DeleteEntry(ini, "A", 0), IniWriteError);
    }
    EXPECT_EQ(file.bytes(), before);
}

// ---- the searches ----

TEST(FreeNodeLetter, IsTheFirstLetterWithoutRoot)
{
    struct Row {
        const char* rule;
        Lines lines;
        std::string letter;
    };
    const std::vector<Row> rows{
        {"empty file gives A", {}, "A"},
        {"after A to C comes D", Nodes("ABC"), "D"},
        {"a gap is filled first", Nodes("AC"), "B"},
        {"a Root reading * counts as free", {"[A]", "Root=*"}, "A"},
        {"an empty Root is a node", {"[A]", "Root="}, "B"},
        {"the 31st letter is the backquote", Nodes("ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\^_"), "`"},
        {"after 31 nodes no letter is free", Nodes("ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\^_`"), ""},
    };
    for (const Row& row : rows) {
        LibraryFile file(row.lines);
        EXPECT_EQ(LibraryEdits::FreeNodeLetter(IniFile(file.path())), row.letter) << row.rule;
    }
}

// The search begins at current + 1, and -1 stands for the node itself. With entry 1 current among
// 0 to 3 it passes 2 and 3 and gives 4; with titles 0 and 2 and entry 0 current it stops at 1.
TEST(FreeEntryNumber, IsTheFirstMissingTitleAfterTheCurrentEntry)
{
    struct Row {
        const char* rule;
        Lines lines;
        int current;
        int free;
    };
    const Lines zeroToThree = Join({{"[A]", "Root=L"}, Entry(0), Entry(1), Entry(2), Entry(3)});
    const std::vector<Row> rows{
        {"node current with entries 0 to 2 gives 3", Join({{"[A]", "Root=L"}, Entry(0), Entry(1), Entry(2)}), -1, 3},
        {"entry 1 current among 0 to 3 gives 4", zeroToThree, 1, 4},
        {"node without entries gives 0", {"[A]", "Root=L"}, -1, 0},
        {"an empty title is taken", {"[A]", "Root=L", "0Titel="}, -1, 1},
        {"a gap after the current entry is filled", {"[A]", "Root=L", "0Titel=a", "2Titel=c"}, 0, 1},
    };
    for (const Row& row : rows) {
        LibraryFile file(row.lines);
        EXPECT_EQ(LibraryEdits::FreeEntryNumber(IniFile(file.path()), "A", row.current), row.free) << row.rule;
    }
}

} // namespace
