/*
 * Checks that a library operation acts on an item only while the file still holds it as the caller
 * saw it. The stale cases read an item, let another instance's change happen, then run the
 * operation, which must answer ItemChanged and leave the bytes alone. The remaining tests follow
 * successful operations, whose returned item serves as input for the next one, and texts that are
 * refused with an exception before anything is written.
 */
#include "library/library_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/core/table_helpers.h"

#include "library/library_edits.h"
#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"

namespace {

using LibraryOperations::Outcome;

// A: "Labor" with P0, P1, P2; B: "Werkstatt"; C: "Dach" with D0.
const Lines kShared{"[A]",          "Root=Labor", "0Titel=P0",    "0IP=10.0.0.0", "1Titel=P1",
                    "1IP=10.0.0.1", "2Titel=P2",  "2IP=10.0.0.2", "[B]",          "Root=Werkstatt",
                    "[C]",          "Root=Dach",  "0Titel=D0"};

// What another instance did to the library meanwhile.
using Elsewhere = std::function<void(IniFile&)>;

// Entry 2 is the last, so P2 moves to number 1 and nothing stands at 2 any more.
void DeleteP1(IniFile& ini)
{
    LibraryEdits::DeleteEntry(ini, "A", 1);
}
// C is the last node, so Dach takes the letter B: an item shown at B now meets another node, one
// shown at C meets none.
void DeleteWerkstatt(IniFile& ini)
{
    LibraryEdits::DeleteNode(ini, "B");
}
void DeleteDach(IniFile& ini)
{
    LibraryEdits::DeleteNode(ini, "C");
}
void RenameP2(IniFile& ini)
{
    ini.WriteString("A", "2Titel", "P2 alt");
}
// Number and title stay the same, so only a comparison of the whole record notices this change.
void ChangeP2sNote(IniFile& ini)
{
    ini.WriteString("A", "2Hinweis", "anderswo");
}
// Dach keeps its letter and title, but its entry titles grow from D0 to D0 and D1.
void AddAnEntryToDach(IniFile& ini)
{
    ini.WriteString("C", "1Titel", "D1");
}
void RenameD0(IniFile& ini)
{
    ini.WriteString("C", "0Titel", "D0 neu");
}
void Nothing(IniFile&) {}

struct StaleCase {
    const char* rule;
    Elsewhere elsewhere;
    std::function<ShownItem(const IniFile&)> shown; // as a window loaded it before
    std::function<Outcome(IniFile&, const ShownItem&)> operation;
};

// The item a window that loaded the library shows at that place.
std::function<ShownItem(const IniFile&)> At(const char* section, const char* entry)
{
    // The file is read when the returned function is called, so the constants below can exist
    // before any file does, and a call after a change gives the item standing there then. An empty
    // entry means the node itself. The captured pointers need text that outlives them, such as
    // literals.
    return [section, entry](const IniFile& ini) {
        const std::optional<ShownItem> item = ReadShownItem(ini.View(), section, entry);
        if (!item)
            throw std::logic_error("nothing shown there");
        return *item;
    };
}
// Ignores the file, so the item can carry a malformed section or entry number.
std::function<ShownItem(const IniFile&)> Made(const char* section, const char* entry, const char* title)
{
    return [=](const IniFile&) { return ShownItem{Tdaten{"", "", "", "", "", section, entry}, title, {}}; };
}

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.rule;
}

// This and the three wrappers below fix the new values and keep just the outcome, so that they fit
// the same field as LibraryOperations::Delete, which returns an Outcome itself.
Outcome Save(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::Save(ini, item, {"10.9.9.9", "10.9.9.1", "10.9.9.254", "255.0.0.0"}).outcome;
}
Outcome Note(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::SetNote(ini, item, "Notiz").outcome;
}
Outcome Rename(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::Rename(ini, item, "Neuer Titel").outcome;
}
Outcome NewEntry(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::NewEntry(ini, item, "Neu").outcome;
}

class StaleItem : public ::testing::TestWithParam<StaleCase> {};

// The order matters: the item is read first, then the file changes, and the bytes are taken after
// that change. The last comparison therefore shows a write by the operation alone.
TEST_P(StaleItem, WritesNothing)
{
    const StaleCase& c = GetParam();
    LibraryFile file(kShared);
    IniFile ini(file.path());
    const ShownItem shown = c.shown(ini);
    c.elsewhere(ini);
    const std::string before = file.bytes();
    EXPECT_EQ(c.operation(ini, shown), Outcome::ItemChanged);
    EXPECT_EQ(file.bytes(), before);
}

const auto P2 = At("A", "2");
const auto Werkstatt = At("B", "");
const auto Dach = At("C", "");
const auto D0 = At("C", "0");

// The shown place may by now hold another item, no item, or the same title with other contents.
// The last three rows change nothing in the file and pair the real titles P0 and Labor with
// malformed places, so a familiar title alone must not be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleItem,
    ::testing::Values(
        StaleCase{"save to an entry moved down", DeleteP1, P2, Save},
        StaleCase{"note to an entry moved down", DeleteP1, P2, Note},
        StaleCase{"rename of an entry moved down", DeleteP1, P2, Rename},
        StaleCase{"delete of an entry moved down", DeleteP1, P2, LibraryOperations::Delete},
        StaleCase{"new entry after an entry moved down", DeleteP1, P2, NewEntry},
        StaleCase{"save to an entry renamed elsewhere", RenameP2, P2, Save},
        StaleCase{"delete of an entry renamed elsewhere", RenameP2, P2, LibraryOperations::Delete},
        StaleCase{"delete of a node whose letter another node took", DeleteWerkstatt, Werkstatt,
                  LibraryOperations::Delete},
        StaleCase{"rename of a node moved to another letter", DeleteWerkstatt, Dach, Rename},
        StaleCase{"new entry in a node moved away", DeleteWerkstatt, Dach, NewEntry},
        StaleCase{"save to an entry of a node deleted elsewhere", DeleteDach, D0, Save},
        StaleCase{"note to an entry of a node deleted elsewhere", DeleteDach, D0, Note},
        StaleCase{"delete of an entry of a node deleted elsewhere", DeleteDach, D0, LibraryOperations::Delete},
        StaleCase{"save to an entry whose note changed elsewhere", ChangeP2sNote, P2, Save},
        StaleCase{"rename of an entry whose note changed elsewhere", ChangeP2sNote, P2, Rename},
        StaleCase{"new entry in a node that got an entry elsewhere", AddAnEntryToDach, Dach, NewEntry},
        StaleCase{"delete of a node whose entry was renamed elsewhere", RenameD0, Dach, LibraryOperations::Delete},
        StaleCase{"an entry number that is no number", Nothing, Made("A", "x", "P0"), Save},
        StaleCase{"an entry number with a leading zero", Nothing, Made("A", "00", "P0"), Save},
        StaleCase{"a section that is no node letter", Nothing, Made("a", "", "Labor"), LibraryOperations::Delete}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(Operations, ActOnTheItemWhereItNowStandsAndGiveItBackAsTheFileHoldsIt)
{
    LibraryFile file(kShared);
    IniFile ini(file.path());
    DeleteP1(ini);
    const ShownItem p2Now = At("A", "1")(ini);
    // The blanks around the address reach the file as given and disappear on reading, so the
    // returned item differs from the text passed in.
    const LibraryOperations::Result saved =
        LibraryOperations::Save(ini, p2Now, {" 10.9.9.9 ", "10.9.9.1", "10.9.9.254", "255.0.0.0"});
    ASSERT_EQ(saved.outcome, Outcome::Done);
    EXPECT_EQ(saved.item, At("A", "1")(ini));
    EXPECT_EQ(saved.item.Record.IP, "10.9.9.9") << "as the file gives it back";
    const LibraryOperations::Result added = LibraryOperations::NewEntry(ini, saved.item, "Neu");
    ASSERT_EQ(added.outcome, Outcome::Done);
    EXPECT_EQ(added.item, (ShownItem{Tdaten{"", "", "", "", "", "A", "2"}, "Neu", {}}));
    // Neu, at 2, is the last entry and moves to 0. The keys 0Titel and 0IP exist and are rewritten
    // in place; the other four are new and land at the end of section A.
    EXPECT_EQ(LibraryOperations::Delete(ini, At("A", "0")(ini)), Outcome::Done);
    // P2 now stands at 1 and got the values; "Neu" came after it, then took P0's number.
    EXPECT_EQ(file.bytes(), Crlf({"[A]", "Root=Labor", "0Titel=Neu", "0IP=", "1Titel=P2", "1IP= 10.9.9.9 ",
                                  "1DNS=10.9.9.1", "1GW=10.9.9.254", "1Subnet=255.0.0.0", "1Hinweis=", "0DNS=", "0GW=",
                                  "0Subnet=", "0Hinweis=", "[B]", "Root=Werkstatt", "[C]", "Root=Dach", "0Titel=D0"}));
}

TEST(Operations, ASecondRenameOfTheRenamedItemWorks)
{
    LibraryFile file(kShared);
    IniFile ini(file.path());
    // The returned title has to be the one a later read gives, without outer blanks and quotes. If
    // it were the raw argument, the second rename would present a title the file does not show.
    const LibraryOperations::Result first = LibraryOperations::Rename(ini, At("A", "1")(ini), "  \" P1x \"  ");
    ASSERT_EQ(first.outcome, Outcome::Done);
    EXPECT_EQ(first.item.Title, " P1x ") << "blanks around and the outer quotes are gone";
    EXPECT_EQ(LibraryOperations::Rename(ini, first.item, "P1y").outcome, Outcome::Done);
    const LibraryOperations::Result node = LibraryOperations::Rename(ini, At("A", "")(ini), "Labor 2");
    EXPECT_EQ(node.item.EntryTitles, (std::vector<std::string>{"P0", "P1y", "P2"}));
}

TEST(Operations, RefuseTextsTheFileCannotHoldWithoutWriting)
{
    LibraryFile file(kShared);
    IniFile ini(file.path());
    const std::string before = file.bytes();
    const ShownItem p2 = P2(ini);
    // Once blanks and quotes come off, this text is a bare * and is refused like one.
    EXPECT_THROW(LibraryOperations::NewNode(ini, " \"*\" "), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::NewEntry(ini, p2, "*"), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::Rename(ini, p2, "*"), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::SetNote(ini, p2, "a\nb"), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::Save(ini, p2, {"1\r", "", "", ""}), std::invalid_argument);
    EXPECT_EQ(file.bytes(), before);
    // The successful calls follow the comparison because they change the file. p2 still matches
    // afterwards: the refused calls wrote nothing, and this rename concerns node B, not A.
    EXPECT_EQ(LibraryOperations::Rename(ini, Werkstatt(ini), "").outcome, Outcome::Done) << "an empty title shows";
    EXPECT_EQ(LibraryOperations::Rename(ini, p2, "").outcome, Outcome::Done) << "for an entry too";
}

} // namespace
