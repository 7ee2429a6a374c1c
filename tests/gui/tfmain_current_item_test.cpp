// Every command acts on the very item the window shows: the whole record it was shown
// with identifies it, not its title. Two windows on one folder stand for two computers
// sharing a library; the second changes the file behind the first one's back.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

#include "gui/status_bar.h"
#include "support/core/table_helpers.h"
#include "support/gui/modal_answer.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

// Names a library item by the section and number its record carries. Item() compares both parts,
// so {"A", "1"} is entry 1 of section A and {"A", ""} is the node itself.
struct Place {
    const char* section;
    const char* entry; // "" for the node
};

// One window and its answered dialogs, driven as a user does.
struct Window {
    // Both members are references, so a Window is a cheap view that one() and two() build anew on
    // each call; it must not outlive the fixture's windows and dialogs.
    TFMain& w;
    FakeDialogs& d;

    // Walks the tree and returns the first item whose record has this section and entry. It sees
    // the tree as this window last loaded it, which may be behind the file. A miss is reported as
    // a non-fatal failure and gives nullptr, so the caller runs on with a null item.
    QTreeWidgetItem* item(Place place) const
    {
        for (QTreeWidgetItemIterator it(w.tree); *it; ++it) {
            const Tdaten* record = ConfigTree::record(*it);
            if (record->Section == place.section && record->Entry == place.entry)
                return *it;
        }
        ADD_FAILURE() << "no item at " << place.section << "/" << place.entry;
        return nullptr;
    }
    // The item is looked up anew for each click, because a reload rebuilds the tree and an item
    // pointer kept from before would be stale.
    void click(Place place) const { ClickItem(*w.tree, item(place)); }
    void trigger(QAction* action) const
    {
        // Triggering a disabled action does nothing in Qt, so without this check a test that
        // expects an unchanged file could pass although the command never ran. The assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    void type(const char* ipText) const
    {
        w.ip->setText(QString::fromUtf8(ipText));
        w.DNS->setText(QStringLiteral("10.0.0.53"));
    }
    void save() const { trigger(w.Eintragspeichern1); }
    void note(const char* text) const
    {
        // The answer has to be queued before the trigger, since the command asks for the text
        // while trigger() is still running.
        d.inputAnswers.push_back(QString::fromUtf8(text));
        trigger(w.Hinweisbearbeiten1);
    }
    void newEntry(const char* title) const
    {
        d.inputAnswers.push_back(QString::fromUtf8(title));
        trigger(w.NeueIPKonfiguration1);
    }
    // Deletes whatever is current in this window, not a place given by the caller; click an item
    // first to choose it. True answers the question with yes.
    void remove(bool answer) const
    {
        d.yesNoAnswers.push_back(answer);
        QTest::mouseClick(w.ToolButton1, Qt::LeftButton);
    }
    // Edits the title of the item at `place` in place and answers the question.
    void rename(Place place, const char* title, bool answer) const
    {
        QTreeWidgetItem* edited = item(place);
        // The item is selected here, not clicked. The rename case with A/0 shown relies on this:
        // it renames A/1 and expects A/0 to stay the current item.
        w.tree->selectItem(edited);
        w.tree->editItem(edited, 0);
        // Waits up to two seconds for the editor, so that the text below is not set before there
        // is a field to take it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.tree->isEditing(); }, 2000));
        // The editor of an earlier edit may still wait for its deletion.
        for (QLineEdit* editor : w.tree->findChildren<QLineEdit*>()) {
            // Only the visible field belongs to this edit; a hidden one left over from an earlier
            // rename would swallow the title.
            if (editor->isVisible())
                editor->setText(QString::fromUtf8(title));
        }
        // Queued before the edit is finished, because finishEditing() is what brings up the
        // question.
        d.yesNoAnswers.push_back(answer);
        w.tree->finishEditing();
    }
    // Joins section, entry and title with slashes: "A/1/P1" for an entry, "A//Labor" for a node
    // whose entry is empty, and "//" when nothing is current.
    std::string current() const
    {
        return w.Current.CurSection() + "/" + w.Current.CurEntry() + "/" + w.Current.CurTitle();
    }
    // Gives the messages shown so far, not just those of the last command. Tests therefore check
    // that the count stays the same to show that a later command raised no message.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        for (const QString& error : d.errors())
            texts.push_back(error.toStdString());
        return texts;
    }
    // Picks the yes/no questions out of all dialogs shown, in the order they appeared, so that
    // input dialogs and messages don't disturb the comparison.
    std::vector<std::string> questions() const
    {
        std::vector<std::string> texts;
        for (const FakeDialogs::Shown& shown : d.shown) {
            if (shown.type == FakeDialogs::Type::YesNo)
                texts.push_back(shown.text.toStdString());
        }
        return texts;
    }
    std::string status() const { return w.Status->panelText(1).toStdString(); }
};

// Two windows on one folder: `one` as the fixture makes it, `two` beside it.
class TwoWindows : public testing::Test {
public:
    // Writes the library with CRLF line ends and opens both windows on the same folder. Both have
    // loaded their tree by the time this returns, so a change made through one leaves the other
    // with an outdated picture until it reloads. It must run before one(), two() or file(), as the
    // pointers are null until then.
    void open(const Lines& library)
    {
        f = std::make_unique<WindowFixture>(Crlf(library));
        f->show();
        second = std::make_unique<TFMain>(f->folder.programFolder());
        auto fake = std::make_unique<FakeDialogs>();
        // The plain pointer is taken before the move, because afterwards `fake` is empty and the
        // window holds the dialogs.
        secondDialogs = fake.get();
        second->setDialogs(std::move(fake));
        second->show();
        // The tests send mouse clicks to this window, so it has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get(), 5000));
    }
    Window one() { return {f->window, f->dialogs}; }
    Window two() { return {*second, *secondDialogs}; }
    // Reads the file from disk each time, so comparisons see what was really written, line ends
    // included, and not what a window remembers.
    std::string file() { return FileBytes(f->window.ConfigIniPath); }

    // The order of these members matters: they are destroyed from last to first, so the second
    // window goes before the fixture whose folder it works in.
    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<TFMain> second;
    // Not owned: it points at the dialogs handed to `second` and is good only as long as that
    // window keeps them.
    FakeDialogs* secondDialogs = nullptr;
};

// The end of the message when the list was reloaded but no single item matches the record shown.
// The window then has no current item. Only the end is compared because the start names the item,
// which differs from case to case.
const char* const NotFoundAgain = "nicht eindeutig wiederzufinden: bitte klicken Sie ihn an.";
// The end of the message when the reloaded list holds the record exactly once, perhaps under a new
// number or letter. That item becomes current, but the command has not been carried out and must
// be given again.
const char* const FoundAgain = "Die Liste ist neu geladen, bitte versuchen Sie es noch einmal.";

// ---- 1. repeated titles: the whole record tells the items apart ----

// Three printers, all titled alike, with distinct values.
const Lines Printers{
    "[A]",          "Root=Kunde",       "0Titel=Drucker", "0IP=10.0.0.1", "0Hinweis=Halle 1", "1Titel=Drucker",
    "1IP=10.0.0.2", "1Hinweis=Halle 3", "2Titel=Drucker", "2IP=10.0.0.3", "2Hinweis=Halle 2"};
// The first printer deleted by the other window: the last one took its number.
const Lines PrinterZeroDeleted{
    "[A]",          "Root=Kunde",       "0Titel=Drucker", "0IP=10.0.0.3", "0Hinweis=Halle 2", "1Titel=Drucker",
    "1IP=10.0.0.2", "1Hinweis=Halle 3", "0DNS=",          "0GW=",         "0Subnet="};
// The nodes differ in nothing but their letter. Once B is deleted and C has become B, the two that
// remain are alike, so the former C cannot be told from A.
const Lines ThreeLabs{"[A]", "Root=Labor", "[B]", "Root=Labor", "[C]", "Root=Labor"};
// Here the entries make the difference: after B is deleted, the node with entry "c" is found under
// its new letter B, since A holds "a".
const Lines ThreeLabsWithEntries{"[A]", "Root=Labor", "0Titel=a", "[B]", "Root=Labor", "[C]", "Root=Labor", "0Titel=c"};

// One row of the table: window one shows an item, window two changes the library, then window one
// gives its command on the outdated picture. The rows are filled by position, so the order of the
// members must match them.
struct AlikeCase {
    const char* rule;
    Lines library;
    Place shown;                                // clicked in window one, which then types an address
    std::function<void(const Window&)> other;   // what window two does meanwhile
    std::function<void(const Window&)> command; // window one's command; run again when `retry`
    const char* message;                        // the end of the message it gets
    bool retry;
    Lines file;          // config.ini afterwards
    std::string current; // window one's current item afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the rule for a failing row instead
// of the raw bytes of the struct. It has to stay in the namespace of AlikeCase.
void PrintTo(const AlikeCase& c, std::ostream* os)
{
    *os << c.rule;
}

class RepeatedTitles : public TwoWindows, public testing::WithParamInterface<AlikeCase> {};

// The first command must be refused with one message in every row. Rows differ in what comes next:
// with `retry` the same command runs again on the item found, otherwise nothing is written and
// nothing is current.
TEST_P(RepeatedTitles, ACommandActsOnlyOnTheRecordShown)
{
    const AlikeCase& c = GetParam();
    open(c.library);
    one().click(c.shown);
    one().type("10.0.0.99");
    c.other(two());
    // The change by the other window has to go through without a message, or the row would not
    // test the situation it describes.
    EXPECT_TRUE(two().errors().empty());
    c.command(one());
    // Fatal on purpose: the next line reads the first message, which must exist.
    ASSERT_EQ(one().errors().size(), 1u);
    EXPECT_TRUE(one().errors()[0].ends_with(c.message)) << one().errors()[0];
    if (c.retry)
        c.command(one());
    // Still the one message from the first attempt, so the retry was accepted.
    EXPECT_EQ(one().errors().size(), 1u);
    EXPECT_EQ(file(), Crlf(c.file));
    EXPECT_EQ(one().current(), c.current);
    // The typed values must survive the reload and also the retry, even where that makes a new
    // entry the current item.
    EXPECT_EQ(one().w.ip->text(), QStringLiteral("10.0.0.99")) << "what the user typed stays";
    EXPECT_EQ(one().w.DNS->text(), QStringLiteral("10.0.0.53"));
}

const auto DeletePrinterZero = [](const Window& w) {
    w.click({"A", "0"});
    w.remove(true);
};
// The last node moves up: [C] becomes [B], and no section C is left in the file.
const auto DeleteLabB = [](const Window& w) {
    w.click({"B", ""});
    w.remove(true);
};
// These commands deliberately don't click first. A click would refresh what is current and so
// remove the outdated state the rows are about.
const auto Save = [](const Window& w) { w.save(); };
const auto Delete = [](const Window& w) { w.remove(true); };
const auto NewEntryX = [](const Window& w) { w.newEntry("X"); };

// Test names are made from the rule texts, and GoogleTest demands unique names, so no two rules in
// a table may give the same one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedTitles,
    testing::Values(AlikeCase{"a save into a printer whose number another printer took writes nothing",
                              Printers,
                              {"A", "0"},
                              DeletePrinterZero,
                              Save,
                              NotFoundAgain,
                              false,
                              PrinterZeroDeleted,
                              "//"},
                    AlikeCase{"a delete of such a printer deletes nothing",
                              Printers,
                              {"A", "0"},
                              DeletePrinterZero,
                              Delete,
                              NotFoundAgain,
                              false,
                              PrinterZeroDeleted,
                              "//"},
                    AlikeCase{"a note to such a printer writes nothing",
                              Printers,
                              {"A", "0"},
                              DeletePrinterZero,
                              [](const Window& w) { w.note("Neu"); },
                              NotFoundAgain,
                              false,
                              PrinterZeroDeleted,
                              "//"},
                    AlikeCase{"a save into a printer whose values another window saved writes nothing",
                              Printers,
                              {"A", "0"},
                              [](const Window& w) {
                                  w.click({"A", "0"});
                                  w.type("10.0.0.50");
                                  w.save();
                              },
                              Save,
                              NotFoundAgain,
                              false,
                              Join({Lines(Printers.begin(), Printers.begin() + 3),
                                    {"0IP=10.0.0.50"},
                                    Lines(Printers.begin() + 4, Printers.end()),
                                    {"0DNS=10.0.0.53", "0GW=", "0Subnet="}}),
                              "//"},
                    AlikeCase{"a printer that moved is found again and the retried save lands in it",
                              Printers,
                              {"A", "2"},
                              DeletePrinterZero,
                              Save,
                              FoundAgain,
                              true,
                              {"[A]", "Root=Kunde", "0Titel=Drucker", "0IP=10.0.0.99", "0Hinweis=Halle 2",
                               "1Titel=Drucker", "1IP=10.0.0.2", "1Hinweis=Halle 3", "0DNS=10.0.0.53",
                               "0GW=", "0Subnet="},
                              "A/0/Drucker"},
                    AlikeCase{"a new entry after a printer that moved goes after it on the retry",
                              Printers,
                              {"A", "2"},
                              DeletePrinterZero,
                              [](const Window& w) { w.newEntry("Drucker"); },
                              FoundAgain,
                              true,
                              Join({PrinterZeroDeleted, {"2Titel=Drucker"}}),
                              "A/2/Drucker"},
                    AlikeCase{"a new entry in a node whose letter another node alike took writes nothing",
                              ThreeLabs,
                              {"C", ""},
                              DeleteLabB,
                              NewEntryX,
                              NotFoundAgain,
                              false,
                              {"[A]", "Root=Labor", "[B]", "Root=Labor"},
                              "//"},
                    AlikeCase{"a delete of such a node deletes nothing",
                              ThreeLabs,
                              {"C", ""},
                              DeleteLabB,
                              Delete,
                              NotFoundAgain,
                              false,
                              {"[A]", "Root=Labor", "[B]", "Root=Labor"},
                              "//"},
                    AlikeCase{"a rename of such a node writes nothing",
                              ThreeLabs,
                              {"C", ""},
                              DeleteLabB,
                              [](const Window& w) {
                                  // Window one has not reloaded yet, so its tree still holds a
                                  // node C to edit although the file has none.
                                  w.rename({"C", ""}, "Neu", true);
                              },
                              NotFoundAgain,
                              false,
                              {"[A]", "Root=Labor", "[B]", "Root=Labor"},
                              "//"},
                    AlikeCase{"a node that moved is found again by its entries and the retry writes into it",
                              ThreeLabsWithEntries,
                              {"C", ""},
                              DeleteLabB,
                              NewEntryX,
                              FoundAgain,
                              true,
                              {"[A]", "Root=Labor", "0Titel=a", "[B]", "Root=Labor", "0Titel=c", "1Titel=X"},
                              "B/1/X"}),
    [](const auto& info) { return RowName(info.param.rule); });

// ---- 2. a window's own renames keep its picture true ----

const Lines ThreeEntries{"[A]",       "Root=Labor",   "0Titel=P0", "0IP=10.0.0.0",
                         "1Titel=P1", "1IP=10.0.0.1", "2Titel=P2", "2IP=10.0.0.2"};

// One edit of the title and the reply to its question; false means the typed title is dropped and
// the stored one stays.
struct RenameStep {
    const char* title;
    bool answer;
};

struct RenameCase {
    const char* rule;
    // The item clicked before the renames. It need not be the renamed one, which is A/1 in each
    // row.
    Place shown;
    std::vector<RenameStep> steps; // renames of P1, in order
    const char* stored;            // P1's title line afterwards
    const char* treeText;          // P1's text in the tree afterwards
    std::string current;
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Renames : public TwoWindows, public testing::WithParamInterface<RenameCase> {};

// After a rename the window must remember the title as the file gives it back, not as it was
// typed. If it kept "  P1x  " where reading yields "P1x", the next rename would find a record that
// seems changed elsewhere and be refused.
TEST_P(Renames, ASecondRenameInOneWindowAlwaysWorks)
{
    const RenameCase& c = GetParam();
    open(ThreeEntries);
    one().click(c.shown);
    for (const RenameStep& step : c.steps)
        one().rename({"A", "1"}, step.title, step.answer);
    // The streamed text is evaluated only when the check fails, so errors()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(one().errors().empty()) << one().errors()[0];
    Lines expected = ThreeEntries;
    // Index 4 is the line "1Titel=P1", after the section, the root and the two lines of entry 0.
    // The remaining lines are compared unchanged, so a rename that touched another entry would
    // show.
    expected[4] = c.stored;
    EXPECT_EQ(file(), Crlf(expected));
    // The tree shows the title as read, which can differ from the stored line: "1Titel=\" \"" is
    // shown as a single blank, and the leading blank in "1Titel= P1y" is not shown.
    EXPECT_EQ(one().item({"A", "1"})->text(0), QString::fromUtf8(c.treeText));
    EXPECT_EQ(one().current(), c.current);
    // The current item stays usable: a note goes to it without a message.
    one().note("Notiz");
    EXPECT_TRUE(one().errors().empty()) << one().errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, Renames,
                         testing::Values(RenameCase{"blanks at the ends are dropped, as the file gives the title back",
                                                    {"A", "1"},
                                                    {{"  P1x  ", true}, {"P1y", true}, {"P1z", true}},
                                                    "1Titel=  P1z", // the line keeps its spacing
                                                    "P1z",
                                                    "A/1/P1z"},
                                         RenameCase{"outer quotes are dropped",
                                                    {"A", "1"},
                                                    {{"\" * \"", true}, {"\" \"", true}},
                                                    "1Titel=\" \"",
                                                    " ",
                                                    "A/1/ "},
                                         RenameCase{"after Nein the tree shows the stored title",
                                                    {"A", "1"},
                                                    {{"a0-neu", false}, {"a0-final", true}},
                                                    "1Titel=a0-final",
                                                    "a0-final",
                                                    "A/1/a0-final"},
                                         RenameCase{"renaming another entry leaves the current one",
                                                    {"A", "0"},
                                                    {{" P1x ", true}, {"P1y", true}},
                                                    "1Titel= P1y",
                                                    "P1y",
                                                    "A/0/P0"},
                                         RenameCase{"renaming an entry of the current node keeps the node usable",
                                                    {"A", ""},
                                                    {{" P1x ", true}, {"P1y", true}},
                                                    "1Titel= P1y",
                                                    "P1y",
                                                    "A//Labor"}),
                         [](const auto& info) { return RowName(info.param.rule); });

// ---- 3. a click on empty space after a reload changes nothing ----

TEST_F(TwoWindows, AClickOnEmptySpaceAfterAReloadKeepsTheWholeCurrentItem)
{
    open(ThreeEntries);
    one().click({"A", "2"});
    one().type("10.0.0.22");
    one().save(); // reloads: nothing selected
    // Makes sure the situation is the intended one: with nothing selected, the click on empty
    // space meets a tree that cannot say which item is current.
    ASSERT_EQ(one().w.tree->selectedItem(), nullptr);
    ClickEmptySpace(*one().w.tree);
    EXPECT_EQ(one().current(), "A/2/P2");
    EXPECT_EQ(one().w.ip->text(), QStringLiteral("10.0.0.22"));
    // The delete shows that the whole record is still current, not just its label: the question
    // names P2, and the file loses the lines of entry 2, the saved address among them.
    one().remove(true);
    EXPECT_EQ(one().questions(), std::vector<std::string>{"Wollen Sie wirklich \"P2\" löschen?"});
    EXPECT_TRUE(one().errors().empty());
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=P0", "0IP=10.0.0.0", "1Titel=P1", "1IP=10.0.0.1"}));
}

// ---- 4. what the user typed survives the message ----

TEST_F(TwoWindows, AfterAnotherWindowRenamedTheItemTheTypedValuesStay)
{
    open(ThreeEntries);
    one().click({"A", "1"});
    // All four fields get values that differ from the stored ones, so a reload that filled any of
    // them from the file would be noticed.
    one().w.ip->setText(QStringLiteral("10.1.1.1"));
    one().w.subnet->setText(QStringLiteral("255.255.0.0"));
    one().w.gw->setText(QStringLiteral("10.1.0.1"));
    one().w.DNS->setText(QStringLiteral("10.1.0.53"));
    // The number stays 1 and only the title changes, yet that is enough for the record shown not
    // to be found again.
    two().rename({"A", "1"}, "P1 neu", true);
    // Taken after the rename and before the save, so the comparison below shows that the save
    // wrote nothing.
    const std::string renamed = file();
    one().save();
    EXPECT_EQ(file(), renamed);
    // The message names the item by the title it was shown with, "P1", not by the new one.
    EXPECT_EQ(one().errors(),
              std::vector<std::string>{"Der Eintrag „P1“ wurde inzwischen anderswo geändert, verschoben "
                                       "oder gelöscht; es wurde nichts geändert. Die Liste ist neu "
                                       "geladen, doch der Eintrag ist darin nicht eindeutig "
                                       "wiederzufinden: bitte klicken Sie ihn an."});
    EXPECT_EQ(one().current(), "//");
    EXPECT_EQ(one().w.ip->text(), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(one().w.subnet->text(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(one().w.gw->text(), QStringLiteral("10.1.0.1"));
    EXPECT_EQ(one().w.DNS->text(), QStringLiteral("10.1.0.53"));
    EXPECT_NE(FindItem(*one().w.tree, QStringLiteral("P1 neu")), nullptr) << "reloaded";
}

// ---- 5. no entry hides behind an empty title ----

TEST_F(TwoWindows, AnEmptyTitleShowsAndHidesNothingAfterIt)
{
    // The untitled entry 2 stands between titled ones. If reading stopped at the empty title, Q
    // would be missing from the tree and the new entry could be given a number already in use; it
    // has to get 4.
    open({"[A]", "Root=Labor", "0Titel=P0", "1Titel=P1", "2Titel=", "2IP=10.0.0.2", "3Titel=Q"});
    one().click({"A", "1"});
    one().newEntry("Y");
    EXPECT_EQ(file(),
              Crlf({"[A]", "Root=Labor", "0Titel=P0", "1Titel=P1", "2Titel=", "2IP=10.0.0.2", "3Titel=Q", "4Titel=Y"}));
    // In the brackets the address comes first, and section and entry come last. Rows stand in the
    // order of their titles, not their numbers, so entry 2 comes before entry 0.
    const std::vector<std::string> rows{"Labor [|||||A|]", "  (ohne Titel) [10.0.0.2|||||A|2]",
                                        "  P0 [|||||A|0]", "  P1 [|||||A|1]",
                                        "  Q [|||||A|3]",  "  Y [|||||A|4]"};
    EXPECT_EQ(TreeRows(*one().w.tree), rows);
    EXPECT_EQ(one().current(), "A/4/Y");
    EXPECT_EQ(one().w.tree->selectedItem()->text(0), QStringLiteral("Y"));
    // Window two still shows the tree from open() and doesn't have Y until it loads again.
    two().w.LoadTree();
    EXPECT_EQ(TreeRows(*two().w.tree), rows) << "the other window sees it all too";
    one().click({"A", "2"});
    // The title stays empty in the current item; "(ohne Titel)" is only for display and must not
    // be taken for stored text.
    EXPECT_EQ(one().current(), "A/2/");
    // Answered with no, since only the wording of the question matters here and the entry is
    // needed for the rename that follows.
    one().remove(false);
    EXPECT_EQ(one().questions(), std::vector<std::string>{"Wollen Sie wirklich \"(ohne Titel)\" löschen?"});
    one().rename({"A", "2"}, "Zwei", true);
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=P0", "1Titel=P1", "2Titel=Zwei", "2IP=10.0.0.2", "3Titel=Q",
                            "4Titel=Y"}));
    EXPECT_TRUE(one().errors().empty());
}

// ---- 6. a command that needs a current item says so ----

struct NeedsCurrentCase {
    const char* rule;
    std::function<void(const Window&)> command;
};

void PrintTo(const NeedsCurrentCase& c, std::ostream* os)
{
    *os << c.rule;
}

class NeedsCurrent : public TwoWindows, public testing::WithParamInterface<NeedsCurrentCase> {};

// Runs each command twice without a current item: first on an empty library, then with one node
// that has not been clicked.
TEST_P(NeedsCurrent, SaysSoInTheStatusBar)
{
    open({});
    GetParam().command(one());
    EXPECT_EQ(one().status(), "Bitte zuerst einen Knoten oder Eintrag anklicken.");
    // The command has to refuse before it asks anything; otherwise the user would type a text or
    // confirm a delete for nothing.
    EXPECT_TRUE(one().d.shown.empty()) << "no dialog";
    EXPECT_EQ(file(), "");
    // Right after the first node is made, nothing is current yet either.
    one().d.inputAnswers.push_back(QStringLiteral("Labor"));
    one().trigger(one().w.NeuerKnoten2);
    // Clears the hint from the first round, so that the check below can only be met by a new one.
    one().w.Status->setPanelText(1, QString());
    // Making the node has already shown a dialog, so the list is no longer empty and the count is
    // compared instead.
    const std::size_t shown = one().d.shown.size();
    GetParam().command(one());
    EXPECT_EQ(one().status(), "Bitte zuerst einen Knoten oder Eintrag anklicken.");
    EXPECT_EQ(one().d.shown.size(), shown);
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor"}));
    one().click({"A", ""});
    EXPECT_EQ(one().status(), "") << "answered by the click";
}

// The commands are triggered directly where note(), newEntry() or remove() would first queue an
// answer, because no dialog is meant to appear and take it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsCurrent,
    testing::Values(NeedsCurrentCase{"new entry", [](const Window& w) { w.trigger(w.w.NeueIPKonfiguration1); }},
                    NeedsCurrentCase{"save", [](const Window& w) { w.save(); }},
                    NeedsCurrentCase{"note", [](const Window& w) { w.trigger(w.w.Hinweisbearbeiten1); }},
                    NeedsCurrentCase{"delete",
                                     [](const Window& w) { QTest::mouseClick(w.w.ToolButton1, Qt::LeftButton); }}),
    [](const auto& info) { return RowName(info.param.rule); });

// ---- 7. very long titles stay within the screen ----

TEST_F(TwoWindows, QuestionsAndMessagesAboutAVeryLongTitleFitTheScreen)
{
    const std::string longTitle(1001, 'x');
    open({"[A]", "Root=Labor", "0Titel=" + longTitle, "0IP=10.0.0.1"});
    one().click({"A", "0"});
    // Real dialogs are needed because the fake ones have no width to measure. From here on one().d
    // no longer records what window one shows.
    one().w.setDialogs(std::make_unique<QtDialogs>(&one().w));
    const int screenWidth = one().w.screen()->availableGeometry().width();
    std::vector<int> widths;
    // Escape closes both kinds of dialog: it counts as no for the delete question, so the entry
    // stays for the second half, and it dismisses the message.
    const auto measureAndAnswer = [&](QWidget* dialog) {
        widths.push_back(dialog->frameGeometry().width());
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    {
        // Has to exist before the click, which doesn't return until the modal dialog is closed.
        ModalAnswer answer(measureAndAnswer);
        QTest::mouseClick(one().w.ToolButton1, Qt::LeftButton); // the delete question, answered "&Nein"
        EXPECT_TRUE(answer.answered());
    }
    two().click({"A", "0"});
    // Window two still has its fake dialogs, so this delete is answered from the queue and adds no
    // width.
    two().remove(true);
    {
        ModalAnswer answer(measureAndAnswer);
        one().save(); // the message that the entry changed elsewhere
        EXPECT_TRUE(answer.answered());
    }
    // Both dialogs must have been measured before the widths are read by index.
    ASSERT_EQ(widths.size(), 2u);
    // Well within the screen, not just clamped to its edge.
    EXPECT_LE(widths[0], screenWidth * 3 / 4);
    // On a screen with 1920 usable pixels the limit is 1440. The title has no blanks at which to
    // wrap, so it would run far past that if it were shown in full on one line.
    EXPECT_LE(widths[1], screenWidth * 3 / 4);
    EXPECT_EQ(file(), "[A]\r\nRoot=Labor\r\n") << "the other window deleted it; nothing else changed";
}

} // namespace
