#include "library/library_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/core/table_helpers.h"

#include "library/library_edits.h"
#include "platform/ini/ini_file.h"
#include "support/core/library_file.h"

namespace {

using LibraryOperations::Outcome;
using LibraryOperations::ShownItem;

// A: "Labor" with P0, P1, P2; B: "Werkstatt"; C: "Dach" with D0.
const Lines kShared{"[A]",          "Root=Labor", "0Titel=P0",    "0IP=10.0.0.0", "1Titel=P1",
                    "1IP=10.0.0.1", "2Titel=P2",  "2IP=10.0.0.2", "[B]",          "Root=Werkstatt",
                    "[C]",          "Root=Dach",  "0Titel=D0"};

// What another instance did to the library meanwhile.
using Elsewhere = std::function<void(IniFile&)>;

void DeleteP1(IniFile& ini)
{
    LibraryEdits::DeleteEntry(ini, "A", 1);
}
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

struct StaleCase {
    const char* rule;
    Elsewhere elsewhere;
    ShownItem shown;
    std::function<Outcome(IniFile&, const ShownItem&)> operation;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.rule;
}

Outcome Save(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::Save(ini, item, {"10.9.9.9", "10.9.9.1", "10.9.9.254", "255.0.0.0"});
}
Outcome Note(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::SetNote(ini, item, "Notiz");
}
Outcome Rename(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::Rename(ini, item, "Neuer Titel");
}
Outcome NewEntry(IniFile& ini, const ShownItem& item)
{
    return LibraryOperations::NewEntry(ini, item, "Neu").outcome;
}

class StaleItem : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleItem, WritesNothing)
{
    const StaleCase& c = GetParam();
    LibraryFile file(kShared);
    IniFile ini(file.path());
    c.elsewhere(ini);
    const std::string before = file.bytes();
    EXPECT_EQ(c.operation(ini, c.shown), Outcome::ItemChanged);
    EXPECT_EQ(file.bytes(), before);
}

const ShownItem P2{"A", "2", "P2"};
const ShownItem Werkstatt{"B", "", "Werkstatt"};
const ShownItem Dach{"C", "", "Dach"};
const ShownItem D0{"C", "0", "D0"};

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleItem,
    ::testing::Values(StaleCase{"save to an entry moved down", DeleteP1, P2, Save},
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
                      StaleCase{"delete of an entry of a node deleted elsewhere", DeleteDach, D0,
                                LibraryOperations::Delete},
                      StaleCase{"an entry number that is no number", [](IniFile&) {}, ShownItem{"A", "x", "P0"}, Save},
                      StaleCase{"a section that is no node letter", [](IniFile&) {}, ShownItem{"a", "", "Labor"},
                                LibraryOperations::Delete}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(Operations, ActOnTheItemWhereItNowStands)
{
    LibraryFile file(kShared);
    IniFile ini(file.path());
    DeleteP1(ini);
    const ShownItem p2Now{"A", "1", "P2"};
    EXPECT_EQ(Save(ini, p2Now), Outcome::Done);
    EXPECT_EQ(LibraryOperations::NewEntry(ini, p2Now, "Neu").entry, 2);
    EXPECT_EQ(LibraryOperations::Delete(ini, ShownItem{"A", "0", "P0"}), Outcome::Done);
    // P2 now stands at 1 and got the values; "Neu" came after it, then took P0's number.
    EXPECT_EQ(file.bytes(), LibraryFile::Crlf({"[A]", "Root=Labor", "0Titel=Neu", "0IP=", "1Titel=P2", "1IP=10.9.9.9",
                                               "1DNS=10.9.9.1", "1GW=10.9.9.254", "1Subnet=255.0.0.0",
                                               "1Hinweis=", "0DNS=", "0GW=", "0Subnet=", "0Hinweis=", "[B]",
                                               "Root=Werkstatt", "[C]", "Root=Dach", "0Titel=D0"}));
}

TEST(Operations, RefuseTextsTheFileCannotHoldWithoutWriting)
{
    LibraryFile file(kShared);
    IniFile ini(file.path());
    const std::string before = file.bytes();
    EXPECT_THROW(LibraryOperations::NewNode(ini, " \"*\" "), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::NewEntry(ini, P2, ""), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::Rename(ini, P2, "*"), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::SetNote(ini, P2, "a\nb"), std::invalid_argument);
    EXPECT_THROW(LibraryOperations::Save(ini, P2, {"1\r", "", "", ""}), std::invalid_argument);
    EXPECT_EQ(file.bytes(), before);
    EXPECT_EQ(LibraryOperations::Rename(ini, Werkstatt, ""), Outcome::Done) << "an empty node title shows";
}

} // namespace
