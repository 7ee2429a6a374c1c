/*
 * Writes a small library to a file and asks ReadShownItem for single places in it, each named by
 * section and entry number, with an empty number meaning the node itself. The answers must match
 * what a full load would show, so whatever lies behind a gap or an end marker gives nullopt.
 * SameContent is then checked on items built by hand, without a file.
 */
#include "library/shown_item.h"

#include <gtest/gtest.h>

#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"
#include "support/core/table_helpers.h"

namespace {

// A: "Labor" with P0, an entry with an empty title, P2, then "*" ending the run;
// C stands behind the gap where B is missing.
const Lines Library{"[A]",       "Root=Labor",   "0Titel=P0", "0IP=10.0.0.0", "1Titel=", "1IP=10.0.0.1",
                    "2Titel=P2", "2Hinweis=Tor", "3Titel=*",  "4Titel=P4",    "[C]",     "Root=Hinter der Luecke"};

// An empty entry asks for the node; nullopt in shown means that a load shows nothing at this
// place.
struct PlaceCase {
    const char* rule;
    const char* section;
    const char* entry;
    std::optional<ShownItem> shown;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.rule;
}

class ReadShown : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ReadShown, GivesWhatALoadShowsAtThePlace)
{
    const PlaceCase& c = GetParam();
    LibraryFile file(Library);
    EXPECT_EQ(ReadShownItem(IniFile(file.path()).View(), c.section, c.entry), c.shown);
}

// Builds the expected item for an entry of node A; values left out stay empty, and the list of
// entry titles is empty because only a node has one.
ShownItem Entry(const char* ip, const char* note, const char* entry, const char* title)
{
    return {Tdaten{ip, "", "", note, "", "A", entry}, title, {}};
}

// An empty title still counts, so entry 1 does not end the run and entry 2 is found. The "*" at 3
// does end it, which hides 4 although the file holds "P4". Numbers must match as text: "00" is not
// "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadShown,
    ::testing::Values(PlaceCase{"a node with its entries' titles in number order", "A", "",
                                ShownItem{Tdaten{"", "", "", "", "", "A", ""}, "Labor", {"P0", "", "P2"}}},
                      PlaceCase{"an entry with its values", "A", "0", Entry("10.0.0.0", "", "0", "P0")},
                      PlaceCase{"an entry with an empty title", "A", "1", Entry("10.0.0.1", "", "1", "")},
                      PlaceCase{"an entry after an empty title", "A", "2", Entry("", "Tor", "2", "P2")},
                      PlaceCase{"a title reading as the missing marker ends the node", "A", "3", std::nullopt},
                      PlaceCase{"an entry behind the missing marker shows nothing", "A", "4", std::nullopt},
                      PlaceCase{"a node behind a missing letter shows nothing", "C", "", std::nullopt},
                      PlaceCase{"a missing node shows nothing", "B", "", std::nullopt},
                      PlaceCase{"an entry number written otherwise names no place", "A", "00", std::nullopt}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(SameContent, ComparesEverythingButThePlace)
{
    const ShownItem p0 = Entry("10.0.0.0", "", "0", "P0");
    // The same values at B/7 instead of A/0 must still count as equal.
    ShownItem moved = p0;
    moved.Record.Section = "B";
    moved.Record.Entry = "7";
    EXPECT_TRUE(SameContent(p0, moved));
    ShownItem otherNote = moved;
    // Starts from the moved copy, so the note is the one difference that can turn the result to
    // false.
    otherNote.Record.Hinweis = "x";
    EXPECT_FALSE(SameContent(p0, otherNote));
    const ShownItem node{Tdaten{"", "", "", "", "", "A", ""}, "P0", {}};
    EXPECT_FALSE(SameContent(p0, node)) << "an entry is never a node";
}

} // namespace
