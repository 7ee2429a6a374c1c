// The window never loses, hides or misdirects an entry: after deletions and new entries
// the current item is one that exists, titles and texts the file cannot hold are
// refused, notes are not cut, and a command whose item another instance moved or
// deleted writes nothing, reloads and says so.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/core/failing_writes.h"
#include "support/core/table_helpers.h"
#include "support/gui/modal_answer.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

#include "library/library_edits.h"
#include "platform/ini/ini_file.h"

namespace {

// The entries have a title and an address but no other keys, so a key that a command adds shows up
// at once in the file comparison.
const Lines kThreeEntries{"[A]",       "Root=Labor",   "0Titel=P0", "0IP=10.0.0.0",
                          "1Titel=P1", "1IP=10.0.0.1", "2Titel=P2", "2IP=10.0.0.2"};

// Public, so that the table rows' commands can drive it.
class Safety : public testing::Test {
public:
    // Must run before any other helper, as they all go through f, which is null until then.
    void open(const Lines& library)
    {
        f = std::make_unique<WindowFixture>(Crlf(library));
        f->show();
    }
    QTreeWidgetItem* item(const char* title) { return FindItem(*f->window.tree, QString::fromUtf8(title)); }
    void click(const char* title) { ClickItem(*f->window.tree, item(title)); }
    void trigger(QAction* action)
    {
        // A disabled action would swallow trigger() silently, and a test that expects nothing to
        // be written would then pass for the wrong reason.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // The title is queued first, because the input dialog asks for it while the action is still
    // running.
    void newEntry(const QString& title)
    {
        f->dialogs.inputAnswers.push_back(title);
        trigger(f->window.NeueIPKonfiguration1);
    }
    // Does not check that the button is enabled and queues an answer in any case; to press with
    // nothing queued, click ToolButton1 directly.
    void pressDelete(bool answer)
    {
        f->dialogs.yesNoAnswers.push_back(answer);
        QTest::mouseClick(f->window.ToolButton1, Qt::LeftButton);
    }
    void save() { QTest::keyClick(&f->window, Qt::Key_S, Qt::ControlModifier); }
    void note(const QString& text)
    {
        f->dialogs.inputAnswers.push_back(text);
        QTest::keyClick(&f->window, Qt::Key_H, Qt::ControlModifier);
    }
    std::string file() { return FileBytes(f->window.ConfigIniPath); }
    std::string selected()
    {
        // There may be no selected item, for instance in an empty tree, and that gives an empty
        // string, the same as an item with an empty title.
        QTreeWidgetItem* selectedItem = f->window.tree->selectedItem();
        return selectedItem ? selectedItem->text(0).toStdString() : "";
    }
    std::string current()
    {
        // Written as "section/entry/title": "A/1/P2" for an entry, "A//Labor" for a node, "//" for
        // nothing.
        return f->window.Current.CurSection() + "/" + f->window.Current.CurEntry() + "/" + f->window.Current.CurTitle();
    }
    std::vector<std::string> questions()
    {
        std::vector<std::string> texts;
        for (const FakeDialogs::Shown& shown : f->dialogs.shown) {
            // Input dialogs and errors are in the same list, so the yes/no questions have to be
            // picked out by type.
            if (shown.type == FakeDialogs::Type::YesNo)
                texts.push_back(shown.text.toStdString());
        }
        return texts;
    }
    std::string onlyError()
    {
        const std::vector<QString> errors = f->dialogs.errors();
        // With no error or several, the text is a count such as "(2 errors)". It matches none of
        // the expected messages, so the comparison fails and prints how many there were.
        return errors.size() == 1 ? errors[0].toStdString() : "(" + std::to_string(errors.size()) + " errors)";
    }
    // Another instance on the same folder: its own IniFile on the same config.ini.
    void elsewhere(const std::function<void(IniFile&)>& change)
    {
        // The window is not told of the change: its tree and current item keep the old numbers
        // until it reloads, and that is the state these tests need.
        IniFile other(f->window.ConfigIniPath);
        change(other);
    }

    std::unique_ptr<WindowFixture> f;
};

// ---- the current item names what exists ----

TEST_F(Safety, DeletingTheOnlyEntryThenCreatingOneShowsTheNewEntry)
{
    open({"[A]", "Root=Labor", "0Titel=Einzig"});
    click("Einzig");
    // The tree now holds just Labor, so the node itself must become current, not the number 0 of
    // the entry that is gone.
    pressDelete(true);
    EXPECT_EQ(selected(), "Labor");
    EXPECT_EQ(current(), "A//Labor");
    newEntry(QStringLiteral("Neu"));
    newEntry(QStringLiteral("Noch einer"));
    // The first new entry gets the freed number 0 and becomes current, so the second is searched
    // for from there and gets 1.
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=Neu", "1Titel=Noch einer"}));
    EXPECT_EQ(TreeRows(*f->window.tree),
              (std::vector<std::string>{"Labor [|||||A|]", "  Neu [|||||A|0]", "  Noch einer [|||||A|1]"}));
    EXPECT_EQ(selected(), "Noch einer");
    EXPECT_EQ(current(), "A/1/Noch einer");
}

TEST_F(Safety, ASecondDeleteAsksAboutTheNodeItDeletes)
{
    open({"[A]", "Root=Alt", "[B]", "Root=Bau"});
    click("Alt");
    pressDelete(true);
    // Bau has moved from B to the freed letter A. The current letter is thus the same as before
    // the first deletion, but it names another node.
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Bau"}));
    EXPECT_EQ(selected(), "Bau");
    EXPECT_EQ(current(), "A//Bau");
    // Pressed without a click in between, so the question depends on the current title having been
    // refreshed along with the letter. A stale one would ask about Alt and delete Bau.
    pressDelete(true);
    EXPECT_EQ(questions(),
              (std::vector<std::string>{"Wollen Sie wirklich den Knoten Alt mit allen Einträgen löschen?",
                                        "Wollen Sie wirklich den Knoten Bau mit allen Einträgen löschen?"}));
    EXPECT_EQ(file(), "");
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(current(), "//");
    // Remembered so that one more press on the empty tree can be shown to open no dialog at all.
    const int asked = static_cast<int>(f->dialogs.shown.size());
    QTest::mouseClick(f->window.ToolButton1, Qt::LeftButton);
    EXPECT_EQ(static_cast<int>(f->dialogs.shown.size()), asked) << "nothing current: nothing to delete";
    EXPECT_TRUE(f->dialogs.errors().empty());
}

TEST_F(Safety, TheDeleteQuestionAfterANewEntryNamesTheNewEntry)
{
    open(kThreeEntries);
    click("P0");
    newEntry(QStringLiteral("Neu"));
    EXPECT_EQ(selected(), "Neu");
    // The new entry is current, yet the fields still show P0's address: creating an entry does not
    // load its empty values over what the user sees.
    EXPECT_EQ(f->window.ip->text(), QStringLiteral("10.0.0.0")) << "the fields stay the working copy";
    pressDelete(true);
    EXPECT_EQ(questions(), std::vector<std::string>{"Wollen Sie wirklich \"Neu\" löschen?"});
    // Neu had number 3, the last one, so deleting it moves nothing and gives back the starting
    // file byte for byte. Had P0 been deleted, the file would differ.
    EXPECT_EQ(file(), Crlf(kThreeEntries));
}

// ---- titles and texts the file cannot hold ----

struct RefusedCase {
    const char* rule;
    const char* click;
    // A std::function and not a plain pointer, because the commands built below carry their text
    // with them.
    std::function<void(Safety&)> command; // sets up its answers and runs
    const char* message;                  // part of the message shown
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.rule;
}

// Joins the window helpers of Safety with GetParam(), so that a row's command can be run on the
// test itself.
class RefusedText : public Safety, public testing::WithParamInterface<RefusedCase> {};

// The command keeps the pointer and not a copy of the text, so the argument must outlive the test;
// string literals do.
std::function<void(Safety&)> NewNode(const char* title)
{
    return [title](Safety& s) {
        s.f->dialogs.inputAnswers.push_back(QString::fromUtf8(title));
        s.trigger(s.f->window.NeuerKnoten2);
    };
}
std::function<void(Safety&)> NewEntry(const char* title)
{
    return [title](Safety& s) { s.newEntry(QString::fromUtf8(title)); };
}
std::function<void(Safety&)> Note(const char* text)
{
    return [text](Safety& s) { s.note(QString::fromUtf8(text)); };
}
// Renames the selected item as a user would: open the editor, replace the text, finish. The caller
// must have selected an item first.
std::function<void(Safety&)> Rename(const char* title)
{
    return [title](Safety& s) {
        Safety& t = s;
        // Queued before the edit is finished, because finishing it is what asks whether the title
        // should be saved.
        t.f->dialogs.yesNoAnswers.push_back(true);
        t.f->window.tree->editItem(t.f->window.tree->selectedItem(), 0);
        // The editor may appear only after events have been processed. The line edit looked up
        // next exists just while an edit is running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.f->window.tree->isEditing(); }, 2000));
        auto* editor = t.f->window.tree->findChild<QLineEdit*>();
        // Set directly and not typed, so that a line break can get into the text as it would by
        // pasting; a typed Enter would end the edit instead.
        editor->setText(QString::fromUtf8(title));
        t.f->window.tree->finishEditing();
    };
}
std::function<void(Safety&)> SaveIp(const char* ip)
{
    return [ip](Safety& s) {
        Safety& t = s;
        // Replaces the whole address, including the one loaded by the click, so that the save
        // sends exactly this text.
        t.f->window.ip->setText(QString::fromUtf8(ip));
        t.save();
    };
}

TEST_P(RefusedText, WritesNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    open(Join({kThreeEntries, {"[B]", "Root=Werkstatt"}}));
    click(c.click);
    const std::string before = file();
    // The tree is remembered as well as the file, since a refused rename could leave the file
    // alone and still show the new title.
    const std::vector<std::string> rows = TreeRows(*f->window.tree);
    c.command(*this);
    EXPECT_EQ(file(), before);
    EXPECT_NE(onlyError().find(c.message), std::string::npos) << onlyError();
    // A refusal has to name the text as the cause. The general write error would mean that the
    // text had got as far as the file.
    EXPECT_EQ(onlyError().find("kann nicht geschrieben werden"), std::string::npos);
    EXPECT_EQ(TreeRows(*f->window.tree), rows) << "the item keeps its title";
}

// A star counts as refused also in single or double quotes or between blanks, and the message
// repeats the title just as entered. The rows with line breaks cover title, new node, note and
// address field, as each goes through a command of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    testing::Values(RefusedCase{"a node renamed to a star", "Labor", Rename("*"), "„*“"},
                    RefusedCase{"a node renamed to a quoted star", "Labor", Rename("\"*\""), "„\"*\"“"},
                    RefusedCase{"an entry renamed to a star in blanks", "P1", Rename(" * "), "„ * “"},
                    RefusedCase{"a new node titled with a star", "Labor", NewNode("*"), "„*“"},
                    RefusedCase{"a new entry titled with a quoted star", "P0", NewEntry("'*'"), "„'*'“"},
                    RefusedCase{"a pasted line break in a title", "P1", Rename("P\n1"), "Zeilenumbruch"},
                    RefusedCase{"a pasted line break in a new node", "P1", NewNode("Neu\r\n"), "Zeilenumbruch"},
                    RefusedCase{"a pasted line break in a note", "P1", Note("Zeile 1\nZeile 2"), "Zeilenumbruch"},
                    RefusedCase{"a line break in an address field", "P1", SaveIp("10.0.0.9\n"), "Zeilenumbruch"}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST_F(Safety, AnEmptyNodeTitleStaysAllowed)
{
    open(kThreeEntries);
    click("Labor");
    // The command is called directly on this test, outside the table, because here it must
    // succeed.
    Rename("")(*this);
    EXPECT_TRUE(f->dialogs.errors().empty());
    // The first two lines of kThreeEntries, the section and its Root, are replaced; everything
    // after them has to stay as it was.
    EXPECT_EQ(file(), Crlf(Join({{"[A]", "Root="}, Lines(kThreeEntries.begin() + 2, kThreeEntries.end())})));
}

// ---- notes ----

TEST_F(Safety, ANoteLongerThanTheDialogLimitIsKeptWhenOkChangesNothing)
{
    // 320 characters, chosen to be longer than the dialog accepts from the keyboard according to
    // the test's name.
    const std::string longNote(320, 'n');
    open({"[A]", "Root=Labor", "0Titel=P0", "0Hinweis=" + longNote});
    click("P0");
    // The real input dialog is needed, because a limit on the length would belong to its line
    // edit, which the fake does not have.
    f->window.setDialogs(std::make_unique<QtDialogs>(&f->window));
    QString shown;
    // Set up before the shortcut, which does not return until the dialog is closed. Return is
    // pressed without touching the text, the case in which a shortened field would be written back
    // over the full note.
    ModalAnswer answer([&](QWidget* dialog) {
        QLineEdit* field = dialog->findChild<QLineEdit*>();
        shown = field->text();
        QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::keyClick(&f->window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(answer.answered());
    // Checks the field itself: a note cut on loading would already be shorter here.
    EXPECT_EQ(shown.size(), 320);
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=P0", "0Hinweis=" + longNote}));
}

TEST_F(Safety, AFailedNoteWriteLeavesTheLabelSoARetryWrites)
{
    open(kThreeEntries);
    click("P1");
    const std::string before = file();
    {
        // The block ends the failure before the second note() below, which has to succeed.
        FailingWrites failing;
        note(QStringLiteral("Fenster"));
    }
    EXPECT_EQ(file(), before);
    EXPECT_NE(onlyError().find("kann nicht geschrieben werden"), std::string::npos);
    // P1 has no note in the file, so the label must stay empty. Showing "Fenster" would tell the
    // user that it had been stored.
    EXPECT_EQ(f->window.Hinweis->text(), QString());
    note(QStringLiteral("Fenster"));
    // The new key is added at the end of the section, after entry 2, and not next to the other
    // lines of entry 1. Its number alone ties it to P1.
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=P0", "0IP=10.0.0.0", "1Titel=P1", "1IP=10.0.0.1", "2Titel=P2",
                            "2IP=10.0.0.2", "1Hinweis=Fenster"}));
    EXPECT_EQ(f->window.Hinweis->text(), QStringLiteral("Fenster"));
}

// ---- selection ----

TEST_F(Safety, AClickThatEndsATitleEditMakesTheClickedItemCurrent)
{
    open(kThreeEntries);
    click("P0");
    QTest::keyClick(&f->window, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->window.tree->isEditing(); }, 2000));
    // The edit is left open on purpose: it is the mouse press below that has to end it and so
    // bring up the question.
    f->window.tree->findChild<QLineEdit*>()->setText(QStringLiteral("Null"));
    f->dialogs.yesNoAnswers.push_back(true);
    // The release goes to the title question's window, as with the real question.
    QTreeWidgetItem* target = item("P2");
    // Only a press is sent. Ending the edit, asking, saving the title and selecting P2 all have to
    // happen within it, without relying on a release.
    QTest::mousePress(f->window.tree->viewport(), Qt::LeftButton, {}, f->window.tree->visualItemRect(target).center());
    EXPECT_EQ(questions(), std::vector<std::string>{"Änderung des Titels in \"Null\" speichern?"});
    EXPECT_EQ(selected(), "P2");
    EXPECT_EQ(current(), "A/2/P2");
    EXPECT_EQ(f->window.ip->text(), QStringLiteral("10.0.0.2"));
}

TEST_F(Safety, CollapsingANodeSelectsItSoCtrlTRenamesWhatIsSeen)
{
    open(kThreeEntries);
    click("P1");
    // This hides P1, which is selected. If it stayed current while out of sight, Ctrl+T would edit
    // a title that the user cannot see.
    f->window.tree->collapseItem(item("Labor"));
    EXPECT_EQ(selected(), "Labor");
    QTest::keyClick(&f->window, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->window.tree->isEditing(); }, 2000));
    f->window.tree->findChild<QLineEdit*>()->setText(QStringLiteral("Labor 2"));
    f->dialogs.yesNoAnswers.push_back(true);
    f->window.tree->finishEditing();
    // Only the Root line has changed, so the rename went to the node, and "1Titel=P1" is
    // untouched.
    EXPECT_EQ(file(), Crlf(Join({{"[A]", "Root=Labor 2"}, Lines(kThreeEntries.begin() + 2, kThreeEntries.end())})));
}

// ---- another instance changed the item meanwhile ----

TEST_F(Safety, ASaveAfterAnotherInstanceMovedTheEntryWritesNothingAndFindsItAgain)
{
    open(kThreeEntries);
    click("P2");
    // Deleting entry 1 moves the last entry into its place, so P2 changes from number 2 to 1,
    // while the window still holds number 2.
    elsewhere([](IniFile& ini) { LibraryEdits::DeleteEntry(ini, "A", 1); });
    const std::string moved = file();
    f->window.ip->setText(QStringLiteral("10.9.9.9"));
    // Number 2 no longer exists in the file. Writing under it would create an entry with an
    // address but no title, so the command must compare first and refuse.
    save();
    EXPECT_EQ(file(), moved);
    EXPECT_EQ(onlyError(), "Der Eintrag „P2“ wurde inzwischen anderswo geändert oder verschoben; es wurde nichts "
                           "geändert. Die Liste ist neu geladen, bitte versuchen Sie es noch einmal.");
    EXPECT_EQ(selected(), "P2");
    // After the reload P2 is found by its title, which occurs once, and is current under its new
    // number 1.
    EXPECT_EQ(current(), "A/1/P2");
    EXPECT_EQ(f->window.ip->text(), QStringLiteral("10.9.9.9")) << "what the user typed stays";
    save();
    // The second save writes to number 1. P2 had no DNS, gateway, subnet or note, hence the empty
    // values.
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=P0", "0IP=10.0.0.0", "1Titel=P2", "1IP=10.9.9.9",
                            "1DNS=", "1GW=", "1Subnet=", "1Hinweis="}));
}

struct StaleCase {
    const char* rule;
    std::function<void(Safety&)> command;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.rule;
}

class StaleItem : public Safety, public testing::WithParamInterface<StaleCase> {};

// In contrast to the moved entry above, no item titled P2 is left to return to, so the current
// item has to be cleared and the user asked to click.
TEST_P(StaleItem, WritesNothingAndSaysTheEntryIsGone)
{
    open(kThreeEntries);
    click("P2");
    // P2 is the last entry, so nothing takes over its number: the file just loses the keys 2...
    elsewhere([](IniFile& ini) { LibraryEdits::DeleteEntry(ini, "A", 2); });
    const std::string deleted = file();
    GetParam().command(*this);
    EXPECT_EQ(file(), deleted);
    EXPECT_EQ(onlyError(), "Der Eintrag „P2“ wurde inzwischen anderswo geändert, verschoben oder gelöscht; es wurde "
                           "nichts geändert. Die Liste ist neu geladen, doch der Eintrag ist darin nicht eindeutig "
                           "wiederzufinden: bitte klicken Sie ihn an.");
    // Falling back to another item would let a repeated command hit an entry that the user did not
    // choose.
    EXPECT_EQ(current(), "//") << "nothing current";
    // The node and the two entries left, one row fewer than before.
    EXPECT_EQ(TreeRows(*f->window.tree).size(), 3u) << "reloaded";
}

// The commands are those of the refused texts, here with texts that would be accepted. A new entry
// is among them although it would get a number of its own, because its place is derived from the
// current item.
INSTANTIATE_TEST_SUITE_P(Cases, StaleItem,
                         testing::Values(StaleCase{"save", SaveIp("10.9.9.9")}, StaleCase{"note", Note("Fenster")},
                                         StaleCase{"new entry", NewEntry("Neu")}, StaleCase{"rename", Rename("Zwei")},
                                         StaleCase{"delete",
                                                   [](Safety& s) {
                                                       Safety& t = s;
                                                       t.f->dialogs.yesNoAnswers.push_back(true);
                                                       QTest::mouseClick(t.f->window.ToolButton1, Qt::LeftButton);
                                                   }}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST_F(Safety, DeletingANodeThatAnotherInstanceReplacedDeletesNothing)
{
    open({"[A]", "Root=Alt", "[B]", "Root=Bau", "0Titel=B0"});
    click("Alt");
    // Bau takes over the letter A, so the window's current letter still exists but names another
    // node. Going by the letter alone would delete Bau with its entry B0, so the title has to be
    // compared too.
    elsewhere([](IniFile& ini) { LibraryEdits::DeleteNode(ini, "A"); });
    pressDelete(true);
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Bau", "0Titel=B0"}));
    EXPECT_NE(onlyError().find("Der Knoten „Alt“"), std::string::npos) << onlyError();
    // Alt is gone for good, so nothing is current, not even the node that now has its letter.
    EXPECT_EQ(current(), "//");
}

// ---- a read-only library ----

TEST_F(Safety, AReadOnlyLibraryIsRefusedWhoeverRunsTheProgram)
{
    open(kThreeEntries);
    click("P1");
    const std::string path = f->window.ConfigIniPath;
    // The superuser may write to a file in spite of these permission bits, so a test write proves
    // nothing when run as root. The program must refuse because of the mode itself.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = file();
    f->window.ip->setText(QStringLiteral("10.9.9.9"));
    save();
    EXPECT_EQ(onlyError(), "In " + path + " kann nicht geschrieben werden.");
    EXPECT_EQ(file(), before);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask removes the file type from st_mode. The mode must still be 0444: the save has
    // neither changed the permissions nor put a new file with other permissions in place of this
    // one.
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

} // namespace
