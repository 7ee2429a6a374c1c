// Saving the four address fields into the current item and editing its note, run
// through the shortcuts, the toolbar and the "..." button, with the whole config.ini
// compared afterwards.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/core/table_helpers.h"
#include "support/gui/modal_answer.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// At start "Platz 0" (display index 1) is selected and current.
Lines Library()
{
    // With() addresses these lines by index: 0Hinweis is 4, [B] is 6, and 8 is the end of the
    // file. Ansi() is needed for the umlaut because the file is kept in Windows-1252 and not in
    // the UTF-8 of the other literals.
    return {"[A]", "Root=Labor",    "0Titel=Platz 0", "0IP=10.0.0.1", Ansi("0Hinweis=Tür links"), "1Titel=Platz 1",
            "[B]", "Root=Werkstatt"};
}

// Each test gets a new object and so a fresh config.ini, with the window already shown and "Platz
// 0" current.
class SaveAndNote : public testing::Test {
protected:
    SaveAndNote() : f(Crlf(Library())) { f.show(); }

    void click(const char* text) { ClickItem(*f.window.tree, FindItem(*f.window.tree, QString::fromUtf8(text))); }
    void shortcut(Qt::Key key) { QTest::keyClick(&f.window, key, Qt::ControlModifier); }
    std::string file() { return FileBytes(f.window.ConfigIniPath); }
    // Concludes a reload from the lost selection, so it says something only if an item was
    // selected before the action.
    bool reloaded() { return f.window.tree->selectedItem() == nullptr; }

    // Replaces all four fields by typing; an empty string leaves its field empty. The parameters
    // are in the order ip, subnet, gw, dns, while the file gets IP, DNS, GW, Subnet.
    void fill(const char* ip, const char* subnet, const char* gw, const char* dns)
    {
        for (auto [field, text] :
             {std::pair{f.window.ip, ip}, {f.window.subnet, subnet}, {f.window.gw, gw}, {f.window.DNS, dns}}) {
            // keyClicks inserts at the cursor, so the old text has to go first.
            field->clear();
            QTest::keyClicks(field, QString::fromUtf8(text));
        }
    }

    WindowFixture f;
};

// ---- save ----

TEST_F(SaveAndNote, CtrlSWritesTheFourFieldsInPlaceAndAddsTheMissingOnesInOrder)
{
    click("Platz 1");
    fill("10.0.1.1", "255.255.0.0", "10.0.0.254", "");
    shortcut(Qt::Key_S);
    // "Platz 1" had only a title, so all four keys are new. They go to the end of section [A],
    // before [B], and the empty DNS field is written as "1DNS=" and not left out.
    EXPECT_EQ(file(),
              Crlf({"[A]", "Root=Labor", "0Titel=Platz 0", "0IP=10.0.0.1", Ansi("0Hinweis=Tür links"), "1Titel=Platz 1",
                    "1IP=10.0.1.1", "1DNS=", "1GW=10.0.0.254", "1Subnet=255.255.0.0", "[B]", "Root=Werkstatt"}));
    EXPECT_TRUE(reloaded());
    EXPECT_TRUE(f.dialogs.shown.empty()) << "no question";
}

TEST_F(SaveAndNote, SavingTwiceLeavesTheFileAsAfterTheFirstAndReloadsBothTimes)
{
    fill("10.0.0.9", "255.0.0.0", "10.0.0.1", "10.0.0.2");
    QTest::mouseClick(f.window.SaveEintrag, Qt::LeftButton);
    const std::string first = file();
    EXPECT_TRUE(reloaded());
    // The first reload cleared the selection, so without this step reloaded() would be true before
    // the second save. "Platz 0" stays the current item: had the save gone to "Platz 1", 1IP and
    // its companions would appear and the file would differ from first.
    f.window.tree->selectItem(FindItem(*f.window.tree, QStringLiteral("Platz 1"))); // by keyboard: not current
    QTest::mouseClick(f.window.SaveEintrag, Qt::LeftButton);
    EXPECT_EQ(file(), first);
    EXPECT_TRUE(reloaded());
    // Row 0 is the root "Labor". The columns are IP, gateway, subnet, note, DNS, section and entry
    // number, again a different order from fill().
    EXPECT_EQ(TreeRows(*f.window.tree)[1], "  Platz 0 [10.0.0.9|10.0.0.1|255.0.0.0|Tür links|10.0.0.2|A|0]");
}

TEST_F(SaveAndNote, SaveWithANodeCurrentWritesBareKeysTheTreeIgnores)
{
    click("Werkstatt");
    // Taken before the save, to show that keys without an entry number change nothing in the tree.
    const std::vector<std::string> rows = TreeRows(*f.window.tree);
    fill("1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4");
    shortcut(Qt::Key_S);
    Lines expected = Library();
    // The keys belong to [B], the section of "Werkstatt". It is the last one, so they land at the
    // end of the file.
    expected.insert(expected.end(), {"IP=1.1.1.1", "DNS=4.4.4.4", "GW=3.3.3.3", "Subnet=2.2.2.2"});
    EXPECT_EQ(file(), Crlf(expected));
    EXPECT_EQ(TreeRows(*f.window.tree), rows);
}

TEST_F(SaveAndNote, ACharacterOutsideWindows1252InAFieldWritesNothing)
{
    // DNS is written before GW and "Platz 0" has no 0DNS line yet, so a save that stopped only at
    // the bad field would leave a changed file behind.
    const std::string before = file();
    f.window.gw->setText(QStringLiteral("10.0.0.1 → Router"));
    shortcut(Qt::Key_S);
    ASSERT_EQ(f.dialogs.errors().size(), 1u);
    EXPECT_TRUE(f.dialogs.errors()[0].contains(QStringLiteral("Windows-1252")));
    EXPECT_EQ(file(), before);
}

// ---- note ----

struct NoteCase {
    const char* rule;
    const char* click;
    const char* answer;
    // The complete config.ini expected afterwards, line by line.
    Lines after;
    // Whether the tree is expected to be loaded again, seen from the lost selection.
    bool reload;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NoteCase. Without it a failing case is printed as raw bytes.
void PrintTo(const NoteCase& c, std::ostream* os)
{
    *os << c.rule;
}

class Note : public testing::TestWithParam<NoteCase> {};

TEST_P(Note, IsWrittenOnlyWhenChanged)
{
    const NoteCase& c = GetParam();
    WindowFixture f(Crlf(Library()));
    f.show();
    ClickItem(*f.window.tree, FindItem(*f.window.tree, QString::fromUtf8(c.click)));
    // Read before the shortcut, because the dialog must be prefilled with the note as it was then.
    const QString label = f.window.Hinweis->text();
    // Queued first, since the dialog is opened and answered inside the keyClick below.
    f.dialogs.inputAnswers.push_back(QString::fromUtf8(c.answer));
    QTest::keyClick(&f.window, Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("Hinweis ändern"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("Text"));
    EXPECT_EQ(f.dialogs.shown[0].value, label);
    EXPECT_EQ(FileBytes(f.window.ConfigIniPath), Crlf(c.after));
    EXPECT_EQ(f.window.Hinweis->text(), QString::fromUtf8(c.answer));
    EXPECT_EQ(f.window.tree->selectedItem() == nullptr, c.reload);
}

// Returns a copy with one line changed: replace overwrites the line at the index, otherwise the
// new line goes in front of it. Index 6 puts "1Hinweis=Fenster" between 1Titel and [B], and index
// 8, the size of Library(), appends. Replacing needs an index below the size.
Lines With(const Lines& lines, std::size_t at, const std::string& line, bool replace)
{
    Lines result = lines;
    if (replace)
        result[at] = line;
    else
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), line);
    return result;
}

INSTANTIATE_TEST_SUITE_P(Cases, Note,
                         testing::Values(NoteCase{"an unchanged note writes nothing and does not reload", "Platz 0",
                                                  "Tür links", Library(), false},
                                         NoteCase{"a change of case alone is a change", "Platz 0", "tür links",
                                                  With(Library(), 4, Ansi("0Hinweis=tür links"), true), true},
                                         NoteCase{"a new note is added to the entry", "Platz 1", "Fenster",
                                                  With(Library(), 6, "1Hinweis=Fenster", false), true},
                                         NoteCase{"with a node current the bare key is written", "Werkstatt", "Halle 2",
                                                  With(Library(), 8, "Hinweis=Halle 2", false), true}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST_F(SaveAndNote, TheDotsButtonEditsTheNoteAndCancelWritesNothing)
{
    const std::string before = file();
    // std::nullopt plays the Cancel button.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    QTest::mouseClick(f.window.setHinweis, Qt::LeftButton);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("Hinweis ändern"));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(f.window.Hinweis->text(), QStringLiteral("Tür links"));
    EXPECT_FALSE(reloaded());
}

// ---- the real input dialog ----

struct InputSeen {
    QString caption, prompt, value, ok, cancel;
    int maxLength = 0;
};

// Copies the texts while the dialog is open, because the test compares them after it has closed.
// If a part is missing, the result stays empty and the comparisons fail without a null pointer
// being used.
InputSeen Look(QWidget* dialog)
{
    InputSeen seen;
    auto* input = qobject_cast<QInputDialog*>(dialog);
    auto* field = dialog->findChild<QLineEdit*>();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!input || !field || !buttons)
        return seen;
    // Filled by position, so the order must match the members of InputSeen.
    seen = {dialog->windowTitle(),
            input->labelText(),
            field->text(),
            buttons->button(QDialogButtonBox::Ok)->text(),
            buttons->button(QDialogButtonBox::Cancel)->text(),
            field->maxLength()};
    return seen;
}

TEST_F(SaveAndNote, RealInputDialogPrefilledAndTakenWithEnter)
{
    // Replaces the recording dialogs, so from here on f.dialogs sees nothing.
    f.window.setDialogs(std::make_unique<QtDialogs>(&f.window));
    InputSeen seen;
    // Has to exist before the shortcut: keyClick does not return until the modal dialog is closed.
    ModalAnswer answer([&](QWidget* dialog) {
        seen = Look(dialog);
        QLineEdit* field = dialog->findChild<QLineEdit*>();
        // End drops any selection and moves the cursor behind the text, so that " oben" is
        // appended and does not replace the prefilled note.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral(" oben"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::keyClick(&f.window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(seen.caption, QStringLiteral("Hinweis ändern"));
    EXPECT_EQ(seen.prompt, QStringLiteral("Text"));
    EXPECT_EQ(seen.value, QStringLiteral("Tür links"));
    EXPECT_EQ(seen.ok, QStringLiteral("OK"));
    EXPECT_EQ(seen.cancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(seen.maxLength, 255);
    EXPECT_EQ(file(), Crlf(With(Library(), 4, Ansi("0Hinweis=Tür links oben"), true)));
}

TEST_F(SaveAndNote, RealInputDialogCancelledWithEscape)
{
    f.window.setDialogs(std::make_unique<QtDialogs>(&f.window));
    const std::string before = file();
    ModalAnswer answer([&](QWidget* dialog) {
        QLineEdit* field = dialog->findChild<QLineEdit*>();
        // Changes the text before Escape, so the test shows that a typed note is thrown away and
        // not merely that an equal one is skipped.
        QTest::keyClicks(field, QStringLiteral("weg"));
        QTest::keyClick(field, Qt::Key_Escape);
    });
    QTest::keyClick(&f.window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(file(), before);
    EXPECT_EQ(f.window.Hinweis->text(), QStringLiteral("Tür links"));
}

} // namespace
