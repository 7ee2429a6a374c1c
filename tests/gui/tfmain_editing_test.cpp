// Creating nodes and entries, saving the four fields and editing the note, run as the
// user runs them (menu items, toolbar buttons, shortcuts), with the whole config.ini
// compared afterwards.
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/core/table_helpers.h"

#include "support/core/failing_writes.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

// The section letters in the order they are given out: the characters from A to the backquote with
// the closing bracket left out. That is 26 letters plus 5 signs, 31 in all, so index 30 is the
// backquote.
const std::string kAllLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\^_`";

// Labor (A) with entries 0 to 3, Werkstatt (B) without entries. At start "Platz 0"
// (display index 1) is selected and current.
const Lines kLibrary{"[A]",          "Root=Labor",     "0Titel=Platz 0", "0IP=10.0.0.1", "1Titel=Platz 1",
                     "1IP=10.0.1.1", "2Titel=Platz 2", "3Titel=Platz 3", "[B]",          "Root=Werkstatt"};

void Trigger(QAction* action)
{
    // Triggering a disabled action does nothing and reports nothing, so this check makes a
    // disabled menu item fail here and not later as a puzzling file difference.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
}

void Shortcut(TFMain& window, Qt::Key key)
{
    QTest::keyClick(&window, key, Qt::ControlModifier);
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// ---- new node ----

struct NodeCase {
    const char* rule;
    std::optional<Lines> before; // nullopt: no config.ini
    // The text typed into the input dialog; nullopt stands for Abbrechen, which is not the same as
    // an empty text.
    std::optional<const char*> answer;
    std::optional<Lines> after; // nullopt: no config.ini
    const char* error;          // part of the error shown, or nullptr
};

// GoogleTest looks this up by the type of the parameter, so it has to stay in the same namespace
// as NodeCase. A failing row then prints its rule.
void PrintTo(const NodeCase& c, std::ostream* os)
{
    *os << c.rule;
}

class NewNode : public testing::TestWithParam<NodeCase> {};

TEST_P(NewNode, WritesTheRootOfTheFirstFreeLetter)
{
    const NodeCase& c = GetParam();
    WindowFixture f(c.before ? std::optional(Crlf(*c.before)) : std::nullopt);
    f.show();
    // Remembered before the command, since a new node must not change what is current, whether it
    // is written, refused or cancelled.
    const std::string section = f.window.Current.CurSection(), entry = f.window.Current.CurEntry();
    f.dialogs.inputAnswers.push_back(c.answer ? std::optional(Utf8(*c.answer)) : std::nullopt);
    Trigger(f.window.NeuerKnoten2);
    // Only "not empty" is required, because a refused row brings an error after the question. The
    // question itself is shown[0], which the next lines read.
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("Neuen Knoten anlegen"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("Text"));
    EXPECT_EQ(f.dialogs.shown[0].value, QString());
    // Existence is compared apart from the content, so that a cancelled command without a
    // config.ini is caught if it leaves an empty file behind.
    EXPECT_EQ(FileExists(f.window.ConfigIniPath), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(FileBytes(f.window.ConfigIniPath), Crlf(*c.after));
    }
    const std::vector<QString> errors = f.dialogs.errors();
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
    // The count above is only an EXPECT, so the test goes on when no error came; the second
    // condition keeps errors[0] from being read on an empty list.
    if (c.error && !errors.empty()) {
        EXPECT_TRUE(errors[0].contains(Utf8(c.error))) << errors[0].toStdString();
    }
    EXPECT_EQ(f.window.Current.CurSection(), section);
    EXPECT_EQ(f.window.Current.CurEntry(), entry);
}

// The first free letter decides the name, not the place in the file: with A and C present, the new
// node becomes [B] but is written after [C]. The first 30 letters leave just the backquote free,
// and all 31 leave none. RowName turns the rule into a test name, which must be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewNode,
    testing::Values(
        NodeCase{"without a file the first node is A", std::nullopt, "Labor", Lines{"[A]", "Root=Labor"}, nullptr},
        NodeCase{"after A to C comes D", Nodes("ABC"), "Neu", Join({Nodes("ABC"), {"[D]", "Root=Neu"}}), nullptr},
        NodeCase{"a gap in the letters is filled", Nodes("AC"), "Neu", Join({Nodes("AC"), {"[B]", "Root=Neu"}}),
                 nullptr},
        NodeCase{"an empty text is written too", Nodes("A"), "", Join({Nodes("A"), {"[B]", "Root="}}), nullptr},
        NodeCase{"the 31st node takes the backquote", Nodes(kAllLetters.substr(0, 30)), "Neu",
                 Join({Nodes(kAllLetters.substr(0, 30)), {"[`]", "Root=Neu"}}), nullptr},
        NodeCase{"a 32nd node is refused", Nodes(kAllLetters), "Neu", Nodes(kAllLetters), "nicht mehr als 31 Knoten"},
        NodeCase{"a character outside Windows-1252 is refused", Nodes("A"), "Ω-Labor", Nodes("A"), "Windows-1252"},
        NodeCase{"Abbrechen writes nothing", std::nullopt, std::nullopt, std::nullopt, nullptr}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(NewNodeTree, TheTreeShowsTheNewNodeAlsoWithAnEmptyTitle)
{
    WindowFixture f(Crlf(Nodes("A")));
    f.show();
    // An empty QString is a given answer, as after OK on an empty field, and so the node is
    // created; cancelling would be nullopt.
    f.dialogs.inputAnswers.push_back(QString());
    Trigger(f.window.NeuerKnoten2);
    // The new node comes first because its empty title sorts before "Knoten A". Its letter B in
    // the last columns is what tells the rows apart.
    EXPECT_EQ(TreeRows(*f.window.tree), (std::vector<std::string>{" [|||||B|]", "Knoten A [|||||A|]"}));
}

// ---- new entry ----

struct EntryCase {
    const char* rule;
    const char* click; // the item made current
    const char* answer;
    Lines after;
    std::string entry; // CurEntry afterwards
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.rule;
}

class NewEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(NewEntry, WritesTheTitleOfTheFirstFreeNumberAfterTheCurrentOne)
{
    const EntryCase& c = GetParam();
    WindowFixture f(Crlf(kLibrary));
    f.show();
    // The clicked item decides the section and where the search for a free number starts. With
    // entry 1 current, 2 and 3 are taken, so the new one becomes 4.
    ClickItem(*f.window.tree, FindItem(*f.window.tree, Utf8(c.click)));
    f.dialogs.inputAnswers.push_back(Utf8(c.answer));
    Trigger(f.window.NeueIPKonfiguration1);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("Neuer Eintrag"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("Titel"));
    EXPECT_EQ(f.dialogs.shown[0].value, QString());
    EXPECT_EQ(FileBytes(f.window.ConfigIniPath), Crlf(c.after));
    // The new entry has to become current in all three places, the stored number, the stored title
    // and the tree's selection, or the next command would hit the item clicked before.
    EXPECT_EQ(f.window.Current.CurEntry(), c.entry);
    EXPECT_EQ(f.window.Current.CurTitle(), c.answer);
    ASSERT_NE(f.window.tree->selectedItem(), nullptr) << "the new entry is selected";
    EXPECT_EQ(f.window.tree->selectedItem()->text(0), Utf8(c.answer));
}

// Dropping the last two lines of kLibrary removes [B] with its Root, so that 4Titel can be put at
// the end of section A, ahead of [B]. Werkstatt is the last section, so there the new line is
// simply added at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewEntry,
    testing::Values(
        EntryCase{"a node with entries 0 to 3 gets 4", "Labor", "Neu",
                  Join({Lines(kLibrary.begin(), kLibrary.end() - 2), {"4Titel=Neu", "[B]", "Root=Werkstatt"}}), "4"},
        EntryCase{"entry 1 current among 0 to 3 gives 4", "Platz 1", "Neu",
                  Join({Lines(kLibrary.begin(), kLibrary.end() - 2), {"4Titel=Neu", "[B]", "Root=Werkstatt"}}), "4"},
        EntryCase{"a node without entries gets 0", "Werkstatt", "Neu", Join({kLibrary, {"0Titel=Neu"}}), "0"}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(NewEntryThenSave, SaveStoresTheFieldsIntoTheNewEntry)
{
    WindowFixture f(Crlf(Nodes("A")));
    f.show();
    // The click is needed: with a single item in the tree nothing is selected at start, and the
    // new entry would have no node to go to.
    ClickItem(*f.window.tree, FindItem(*f.window.tree, QStringLiteral("Knoten A")));
    f.dialogs.inputAnswers.push_back(QStringLiteral("Neu"));
    Trigger(f.window.NeueIPKonfiguration1);
    QTest::keyClicks(f.window.ip, QStringLiteral("10.1.2.3"));
    QTest::mouseClick(f.window.SaveEintrag, Qt::LeftButton);
    // Creating the entry writes only its title. Saving adds the four fields, empty ones included,
    // but no 0Hinweis line, as the note is edited by a command of its own.
    EXPECT_EQ(FileBytes(f.window.ConfigIniPath),
              Crlf({"[A]", "Root=Knoten A", "0Titel=Neu", "0IP=10.1.2.3", "0DNS=", "0GW=", "0Subnet="}));
    EXPECT_EQ(TreeRows(*f.window.tree), (std::vector<std::string>{"Knoten A [|||||A|]", "  Neu [10.1.2.3|||||A|0]"}));
}

TEST(NewEntryFault, AFailingWriteLeavesTheCurrentItemAsItWas)
{
    WindowFixture f(Crlf(kLibrary));
    f.show();
    // With the node current CurEntry is empty. Had the command moved on before its write
    // succeeded, it would be "4", the number the new entry was to get.
    ClickItem(*f.window.tree, FindItem(*f.window.tree, QStringLiteral("Labor")));
    const std::string before = FileBytes(f.window.ConfigIniPath);
    f.dialogs.inputAnswers.push_back(QStringLiteral("Neu"));
    {
        FailingWrites failing;
        Trigger(f.window.NeueIPKonfiguration1);
    }
    EXPECT_EQ(f.dialogs.errors(), std::vector<QString>{QString::fromStdString("In " + f.window.ConfigIniPath +
                                                                              " kann nicht geschrieben werden.")});
    EXPECT_EQ(FileBytes(f.window.ConfigIniPath), before);
    EXPECT_EQ(f.window.Current.CurEntry(), "") << "still the node";
}

// ---- commands that need a current item ----

struct NothingCurrentCase {
    const char* rule;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*run)(TFMain&);
};

void PrintTo(const NothingCurrentCase& c, std::ostream* os)
{
    *os << c.rule;
}

class NothingCurrent : public testing::TestWithParam<NothingCurrentCase> {};

TEST_P(NothingCurrent, DoesNothing)
{
    // One node and no entry: nothing is selected at start, so nothing is current.
    WindowFixture f(Crlf(Nodes("A")));
    f.show();
    // The precondition of all rows: if something were current at start, the commands would be
    // right to act and the test would prove nothing.
    ASSERT_EQ(f.window.Current.CurSection(), "");
    const std::string before = FileBytes(f.window.ConfigIniPath);
    GetParam().run(f.window);
    // No answer was queued, so each command has to stop before it asks, not merely before it
    // writes.
    EXPECT_TRUE(f.dialogs.shown.empty());
    EXPECT_EQ(FileBytes(f.window.ConfigIniPath), before);
}

// The first row runs through Trigger(), which demands an enabled action. The menu item therefore
// stays enabled with nothing current, and the command itself has to check.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingCurrent,
    testing::Values(NothingCurrentCase{"new entry", [](TFMain& w) { Trigger(w.NeueIPKonfiguration1); }},
                    NothingCurrentCase{"save", [](TFMain& w) { Shortcut(w, Qt::Key_S); }},
                    NothingCurrentCase{"note", [](TFMain& w) { Shortcut(w, Qt::Key_H); }},
                    NothingCurrentCase{"delete", [](TFMain& w) { QTest::mouseClick(w.ToolButton1, Qt::LeftButton); }}),
    [](const auto& info) { return RowName(info.param.rule); });

} // namespace
