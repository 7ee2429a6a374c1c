// Deleting the current entry or node with the toolbar button "Löschen": the question,
// the whole config.ini afterwards, the reload and the reselection of display index 1.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/core/table_helpers.h"

#include "support/core/failing_writes.h"
#include "support/gui/modal_answer.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

using Rows = std::vector<std::string>;

Lines Entry(int n)
{
    const std::string k = std::to_string(n);
    return {k + "Titel=Platz " + k, k + "IP=10.0.0." + k,      k + "DNS=10.0.1." + k,
            k + "GW=10.0.2." + k,   k + "Subnet=255.0.0." + k, k + "Hinweis=Notiz " + k};
}

Lines Node(char letter, const std::string& title)
{
    return {std::string("[") + letter + "]", "Root=" + title};
}

// Titles of the tree in display order, entries indented.
Rows Titles(const ConfigTree& tree)
{
    Rows titles;
    for (const std::string& row : TreeRows(tree))
        titles.push_back(row.substr(0, row.find(" [")));
    return titles;
}

// A test calls open(), click() and pressDelete(), then compares file, tree and current item. The
// fixture pointer is null until open() has run, so open() has to come first.
class Delete : public testing::Test {
protected:
    void open(const Lines& library)
    {
        f = std::make_unique<WindowFixture>(Crlf(library));
        f->show();
    }
    void click(const char* title) { ClickItem(*f->window.tree, FindItem(*f->window.tree, QString::fromUtf8(title))); }
    void pressDelete(std::optional<bool> answer)
    {
        // The answer is queued before the click because the question is asked and answered while
        // the click is still being handled. Pass nullopt when the real dialogs are installed,
        // since nothing would take a queued answer.
        if (answer)
            f->dialogs.yesNoAnswers.push_back(*answer);
        // A failing ASSERT leaves only this helper, not the calling test, which then goes on and
        // reports its own mismatches.
        ASSERT_TRUE(f->window.ToolButton1->isEnabled());
        QTest::mouseClick(f->window.ToolButton1, Qt::LeftButton);
    }
    std::string file() { return FileBytes(f->window.ConfigIniPath); }
    std::string selected()
    {
        QTreeWidgetItem* item = f->window.tree->selectedItem();
        return item ? item->text(0).toStdString() : "";
    }
    std::string current()
    {
        // The form is "section/entry/title". A current node has no entry number and gives
        // "A//Labor"; with nothing current the result is "//".
        return f->window.Current.CurSection() + "/" + f->window.Current.CurEntry() + "/" + f->window.Current.CurTitle();
    }

    std::unique_ptr<WindowFixture> f;
};

// In display order index 0 is the node Labor and index 1 is Platz 0, which is the item expected to
// be selected after a reload.
const Lines FourEntries = Join({Node('A', "Labor"), Entry(0), Entry(1), Entry(2), Entry(3), Node('B', "Werkstatt")});

TEST_F(Delete, AnEntryInTheMiddleTakesTheLastEntryAndIndexOneBecomesCurrent)
{
    open(FourEntries);
    click("Platz 1");
    pressDelete(true);
    ASSERT_EQ(f->dialogs.shown.size(), 1u);
    EXPECT_EQ(f->dialogs.shown[0].kind, Dialogs::Kind::Confirmation);
    EXPECT_EQ(f->dialogs.shown[0].text, QStringLiteral("Wollen Sie wirklich \"Platz 1\" löschen?"));
    // The numbers must stay without a gap, so entry 3 is written over entry 1: its values now
    // stand under the keys 1..., at the place entry 1 had in the file, and the keys 3... are gone.
    EXPECT_EQ(file(), Crlf(Join({Node('A', "Labor"),
                                 Entry(0),
                                 {"1Titel=Platz 3", "1IP=10.0.0.3", "1DNS=10.0.1.3", "1GW=10.0.2.3",
                                  "1Subnet=255.0.0.3", "1Hinweis=Notiz 3"},
                                 Entry(2),
                                 Node('B', "Werkstatt")})));
    // Platz 3 now has number 1 but is still shown after Platz 2, because the tree is ordered by
    // title and not by entry number.
    EXPECT_EQ(Titles(*f->window.tree), (Rows{"Labor", "  Platz 0", "  Platz 2", "  Platz 3", "Werkstatt"}));
    EXPECT_EQ(selected(), "Platz 0");
    EXPECT_EQ(current(), "A/0/Platz 0");
    EXPECT_EQ(f->window.ip->text(), QStringLiteral("10.0.0.0"));
}

TEST_F(Delete, AnEntryAnsweredNoWritesNothingAndDoesNotReload)
{
    open(FourEntries);
    click("Platz 2");
    const std::string before = file();
    pressDelete(false);
    EXPECT_EQ(file(), before);
    // Platz 2 is at display index 3. A reload would have moved the selection to index 1, Platz 0,
    // so an unchanged selection shows that none took place.
    EXPECT_EQ(selected(), "Platz 2") << "not reloaded";
    EXPECT_EQ(current(), "A/2/Platz 2");
}

TEST_F(Delete, ANodeInTheMiddleTakesTheLastNodeWithAllItsEntries)
{
    open(Join({Node('A', "Labor"), Entry(0), Node('B', "Keller"), Entry(0), Entry(1), Node('C', "Werkstatt"),
               Node('D', "Dach"), Entry(0)}));
    click("Keller");
    pressDelete(true);
    ASSERT_EQ(f->dialogs.shown.size(), 1u);
    EXPECT_EQ(f->dialogs.shown[0].kind, Dialogs::Kind::Warning);
    EXPECT_EQ(f->dialogs.shown[0].text,
              QStringLiteral("Wollen Sie wirklich den Knoten Keller mit allen Einträgen löschen?"));
    // The freed letter B goes to the last node, Dach, together with its entry. Unlike a moved
    // entry, the section keeps its own place in the file, so [B] now comes after [C].
    EXPECT_EQ(file(), Crlf(Join({Node('A', "Labor"), Entry(0), Node('C', "Werkstatt"), Node('B', "Dach"), Entry(0)})));
    EXPECT_EQ(Titles(*f->window.tree), (Rows{"Dach", "  Platz 0", "Labor", "  Platz 0", "Werkstatt"}));
    // Dach sorts first, so display index 1 is its entry Platz 0, found under the new letter B.
    EXPECT_EQ(current(), "B/0/Platz 0");
}

TEST_F(Delete, TheLastNodeIsErasedAndNothingMoves)
{
    open(Join({Node('A', "Labor"), Node('B', "Keller"), Node('C', "Werkstatt"), Entry(0)}));
    click("Werkstatt");
    pressDelete(true);
    // Werkstatt has the highest letter, so removing its section leaves A and B without a gap and
    // no other node has to be renamed.
    EXPECT_EQ(file(), Crlf(Join({Node('A', "Labor"), Node('B', "Keller")})));
    EXPECT_EQ(selected(), "Labor") << "index 1 is the second node";
    EXPECT_EQ(current(), "A//Labor");
}

// A declined node question differs from a declined entry question: the file stays the same, yet
// the selection jumps from Werkstatt to index 1, which shows the reload.
TEST_F(Delete, ADeclinedNodeDeletionStillReloadsAndSelectsIndexOne)
{
    open(FourEntries);
    click("Werkstatt");
    const std::string before = file();
    pressDelete(false);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(selected(), "Platz 0");
    EXPECT_EQ(current(), "A/0/Platz 0");
}

TEST_F(Delete, TheOnlyNodeLeavesAnEmptyTreeAndNothingCurrent)
{
    open(Join({Node('A', "Labor"), Entry(0)}));
    click("Labor");
    pressDelete(true);
    EXPECT_EQ(file(), "");
    EXPECT_EQ(f->window.tree->itemCount(), 0);
    // With an empty tree there is no index to select, so section, entry and title must all be
    // cleared; a leftover "A" would let the next command act on a node that no longer exists.
    EXPECT_EQ(current(), "//") << "the deleted node is current no more";
    EXPECT_TRUE(f->dialogs.errors().empty());
}

// After the deletion the tree holds one item, so display index 1 does not exist and the selection
// has to fall back to index 0.
TEST_F(Delete, ASingleItemLeftIsSelectedAndCurrent)
{
    open(Join({Node('A', "Labor"), Entry(0)}));
    click("Platz 0");
    pressDelete(true);
    EXPECT_EQ(Titles(*f->window.tree), Rows{"Labor"});
    EXPECT_EQ(selected(), "Labor");
    EXPECT_EQ(current(), "A//Labor");
    EXPECT_TRUE(f->dialogs.errors().empty());
}

TEST_F(Delete, AWriteFailingInANodeDeletionLeavesTheFileByteForByte)
{
    // Deleting Labor would also have to move node C with both entries to the letter A, so a write
    // that stopped halfway would show up as a mixed file.
    open(Join({Node('A', "Labor"), Entry(0), Node('B', "Keller"), Node('C', "Dach"), Entry(0), Entry(1)}));
    click("Labor");
    const std::string before = file();
    {
        // The failure lasts as long as this object lives, so the block limits it to the one press.
        FailingWrites failing;
        pressDelete(true);
    }
    EXPECT_EQ(f->dialogs.errors(), std::vector<QString>{QString::fromStdString("In " + f->window.ConfigIniPath +
                                                                               " kann nicht geschrieben werden.")});
    EXPECT_EQ(file(), before);
    EXPECT_EQ(selected(), "Labor") << "not reloaded";
}

// ---- the real message box ----

struct BoxSeen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Reads the box before pressing the key, because the key closes it. For a dialog that is no
// QMessageBox the result stays empty, so the caller's comparisons fail, but the key is sent all
// the same.
BoxSeen LookAndPress(QWidget* dialog, Qt::Key key)
{
    BoxSeen seen;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen = {box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        // The order of the buttons in a message box depends on the platform's style, so they are
        // sorted to compare equal everywhere.
        seen.buttons.sort();
    }
    QTest::keyClick(dialog, key);
    return seen;
}

TEST_F(Delete, RealConfirmationTakesEnterAsJa)
{
    open(FourEntries);
    // From here on the questions go to real message boxes and no longer to the fake, so f->dialogs
    // can neither answer nor record them.
    f->window.setDialogs(std::make_unique<QtDialogs>(&f->window));
    click("Platz 3");
    BoxSeen seen;
    // This has to exist before the press: the click does not return until the modal box is closed,
    // so nothing after pressDelete() could answer it.
    ModalAnswer answer([&](QWidget* dialog) { seen = LookAndPress(dialog, Qt::Key_Return); });
    pressDelete(std::nullopt);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(seen.caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.text, QStringLiteral("Wollen Sie wirklich \"Platz 3\" löschen?"));
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    // Platz 3 has the highest number, so its lines simply vanish and no entry is renumbered.
    EXPECT_EQ(file(), Crlf(Join({Node('A', "Labor"), Entry(0), Entry(1), Entry(2), Node('B', "Werkstatt")})));
}

TEST_F(Delete, RealWarningTakesEscapeAsNein)
{
    open(FourEntries);
    f->window.setDialogs(std::make_unique<QtDialogs>(&f->window));
    click("Labor");
    const std::string before = file();
    BoxSeen seen;
    ModalAnswer answer([&](QWidget* dialog) { seen = LookAndPress(dialog, Qt::Key_Escape); });
    pressDelete(std::nullopt);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(seen.caption, QStringLiteral("Warnung"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.text, QStringLiteral("Wollen Sie wirklich den Knoten Labor mit allen Einträgen löschen?"));
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    EXPECT_EQ(file(), before);
    // Escape counts as a declined node deletion, and that reloads, so the selection moves from
    // Labor to Platz 0.
    EXPECT_EQ(selected(), "Platz 0") << "reloaded and reselected";
}

} // namespace
