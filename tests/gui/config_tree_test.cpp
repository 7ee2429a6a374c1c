// The configuration tree on its own: clicks, in-place edits and sorting.
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include "gui/config_tree.h"

namespace {

// Reads column 0 of the direct children in their current order, so a comparison with an expected
// list checks the order as well as the texts. Grandchildren are not visited.
QStringList Children(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// One call of the edited handler: the item it was given and the text typed for it. The pointer
// does not own the item, which stays with the tree.
struct Edited {
    QTreeWidgetItem* item;
    QString text;
};

// Each test starts with a visible, sorted tree of one expanded node and four children. startEdit
// opens the editor on a child, the test ends the edit by key or by focus, and the handler records
// what it receives in edits. The tests then compare edits and the child order.
class TreeEdit : public testing::Test {
protected:
    TreeEdit()
    {
        node = new ConfigItem(QStringLiteral("Labor"), Tdaten{"", "", "", "", "", "A", ""});
        // By character code "beamer" would come last, as b lies behind C and D, so the mixed case
        // shows that sorting ignores it. The two equal titles make sure that duplicates survive
        // sorting.
        for (const char* title : {"Drucker", "beamer", "Client", "Client"})
            node->addChild(new ConfigItem(QString::fromUtf8(title), Tdaten{}));
        tree.addTopLevelItem(node);
        tree.expandAll();
        tree.sortAll();
        // The handler writes the new text into the item itself and reports the outcome. With
        // accept false it leaves the item alone and returns false, but the call is still recorded.
        tree.editedHandler = [this](QTreeWidgetItem* item, const QString& text) {
            edits.push_back({item, text});
            if (accept)
                item->setText(0, text);
            return accept;
        };
        tree.resize(230, 300);
        tree.show();
        // EXPECT is needed here, since the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The index counts in sorted order: 0 is "beamer", 1 and 2 are "Client", 3 is "Drucker". When
    // no editor appears within two seconds the test is marked as failed and null is returned.
    QLineEdit* startEdit(int child)
    {
        // The pointer is kept because the index no longer leads to the item once a commit has
        // sorted it elsewhere.
        edited = node->child(child);
        tree.selectItem(edited);
        tree.editItem(edited, 0);
        QLineEdit* editor = nullptr;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return (editor = tree.viewport()->findChild<QLineEdit*>()) != nullptr; }, 2000));
        return editor;
    }

    ConfigTree tree;
    // Belongs to the tree from addTopLevelItem on and is deleted with it.
    ConfigItem* node;
    QTreeWidgetItem* edited = nullptr;
    std::vector<Edited> edits;
    // Read at the moment of the handler call, so a test can change it until the edit is committed.
    bool accept = true;
};

TEST_F(TreeEdit, StartsSortedCaseInsensitiveAndStable)
{
    EXPECT_EQ(Children(node), (QStringList{QStringLiteral("beamer"), QStringLiteral("Client"), QStringLiteral("Client"),
                                           QStringLiteral("Drucker")}));
}

TEST_F(TreeEdit, EnterStoresTheTextAndMovesTheItemToItsPlace)
{
    QLineEdit* editor = startEdit(0);
    // The typed keys replace the selection, so the stored text is exactly "Zentrale" and nothing
    // of "beamer" remains.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Zentrale"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000)); // the commit is queued
    ASSERT_EQ(edits.size(), 1u);
    // Comparing pointers shows that the handler got the very item being edited, which then moves
    // from index 0 to 3.
    EXPECT_EQ(edits[0].item, edited);
    EXPECT_EQ(edits[0].text, QStringLiteral("Zentrale"));
    EXPECT_EQ(Children(node), (QStringList{QStringLiteral("Client"), QStringLiteral("Client"),
                                           QStringLiteral("Drucker"), QStringLiteral("Zentrale")}));
    EXPECT_FALSE(tree.isEditing());
}

// Return without typing still gives one handler call, so a handler must cope with a text equal to
// the old one.
TEST_F(TreeEdit, AnUnchangedTextStillEndsInTheEditedHandler)
{
    QLineEdit* editor = startEdit(1);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000)); // the commit is queued
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].text, QStringLiteral("Client"));
}

TEST_F(TreeEdit, LeavingTheEditorStoresToo)
{
    QLineEdit* editor = startEdit(0);
    editor->selectAll();
    // "Anmeldung" sorts before "beamer", so the item stays first.
    QTest::keyClicks(editor, QStringLiteral("Anmeldung"));
    tree.setFocus(); // the editor loses the focus within the tree's window
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].text, QStringLiteral("Anmeldung"));
    EXPECT_EQ(Children(node).first(), QStringLiteral("Anmeldung"));
}

TEST_F(TreeEdit, EscapeEndsTheEditWithoutTheHandler)
{
    QLineEdit* editor = startEdit(0);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000));
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(Children(node), (QStringList{QStringLiteral("beamer"), QStringLiteral("Client"), QStringLiteral("Client"),
                                           QStringLiteral("Drucker")}));
}

TEST_F(TreeEdit, AFailingHandlerKeepsTheOldText)
{
    accept = false;
    // "Drucker" is last and "Archiv" would sort first, so a wrongly stored text would change both
    // a title and the order.
    QLineEdit* editor = startEdit(3);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Archiv"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000));
    EXPECT_EQ(edits.size(), 1u);
    EXPECT_EQ(Children(node), (QStringList{QStringLiteral("beamer"), QStringLiteral("Client"), QStringLiteral("Client"),
                                           QStringLiteral("Drucker")}));
}

// The dialog runs its own event loop inside the handler, and the editor loses the focus meanwhile.
// Leaving the editor also commits, as LeavingTheEditorStoresToo shows, so the count of 1 proves
// that this does not start a second commit.
TEST_F(TreeEdit, AHandlerThatOpensADialogRunsOnce)
{
    tree.editedHandler = [this](QTreeWidgetItem* item, const QString& text) {
        edits.push_back({item, text});
        QDialog question(&tree); // takes the focus from the editor while it is open
        // Must be started before exec, which returns only when the dialog closes; the dialog's own
        // event loop fires the timer.
        QTimer::singleShot(50, &question, &QDialog::accept);
        question.exec();
        item->setText(0, text);
        return true;
    };
    QLineEdit* editor = startEdit(0);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Zentrale"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 2000));
    EXPECT_EQ(edits.size(), 1u);
    EXPECT_EQ(Children(node).last(), QStringLiteral("Zentrale"));
}

// Display indexes run depth first from 0: "B" is 0, its child "x" is 1 and "A" is 2. Collapsing
// does not change them, and an index outside 0 to 2 gives null.
TEST(TreeItems, RecordsAndDisplayIndexes)
{
    ConfigTree tree;
    auto* first = new ConfigItem(QStringLiteral("B"), Tdaten{"", "", "", "", "", "B", ""});
    first->addChild(new ConfigItem(QStringLiteral("x"), Tdaten{"1.2.3.4", "", "", "", "", "B", "0"}));
    tree.addTopLevelItem(first);
    // A plain QTreeWidgetItem carries no record, which is the case record() must answer with null.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("A")}));
    tree.collapseAll();
    EXPECT_EQ(tree.itemCount(), 3);
    EXPECT_EQ(tree.itemAtDisplayIndex(1)->text(0), QStringLiteral("x")) << "collapsed children count";
    EXPECT_EQ(tree.itemAtDisplayIndex(3), nullptr);
    EXPECT_EQ(tree.itemAtDisplayIndex(-1), nullptr);
    EXPECT_EQ(ConfigTree::record(tree.itemAtDisplayIndex(1))->IP, "1.2.3.4");
    EXPECT_EQ(ConfigTree::record(tree.itemAtDisplayIndex(2)), nullptr) << "an item without a record";
    EXPECT_EQ(ConfigTree::record(nullptr), nullptr);
    EXPECT_EQ(tree.selectedItem(), nullptr);
    tree.selectItem(first);
    EXPECT_EQ(tree.selectedItem(), first);
    tree.selectItem(nullptr);
    EXPECT_EQ(tree.selectedItem(), nullptr);
}

// The hint the tree shows when the pointer rests on an item; empty when it shows none.
QString HintAt(ConfigTree& tree, QTreeWidgetItem* item)
{
    // The tooltip is shared by the whole application, so one left from an earlier call would be
    // taken for the answer of this one.
    QToolTip::hideText(); // the tip goes after a short delay
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        ADD_FAILURE() << "an earlier hint stays";
    // visualItemRect gives viewport coordinates, so the event goes to the viewport and its global
    // position is mapped from there.
    const QPoint pos = tree.visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, pos, tree.viewport()->mapToGlobal(pos));
    // sendEvent returns after the event has been handled, so the hint can be read at once.
    QCoreApplication::sendEvent(tree.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(TreeHints, OnlyForTitlesTheTreeCuts)
{
    ConfigTree tree;
    // At this width the long title is cut while "Labor" fits; the later width of 900 has room for
    // both.
    tree.resize(230, 200);
    const QString longTitle = QStringLiteral("Außenstelle Nord, Gebäude 7, Raum 2.14 (Labor für Messtechnik)");
    auto* node = new ConfigItem(QStringLiteral("Labor"), Tdaten{"", "", "", "", "", "A", ""});
    auto* entry = new ConfigItem(longTitle, Tdaten{"", "", "", "", "", "A", "0"});
    node->addChild(entry);
    tree.addTopLevelItem(node);
    tree.expandAll();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    EXPECT_EQ(HintAt(tree, node), QString()) << "a fully visible title";
    EXPECT_EQ(HintAt(tree, entry), longTitle);
    tree.resize(900, 200); // now the whole title shows
    EXPECT_EQ(HintAt(tree, entry), QString());
    // Leaves no hint on the screen for a test that runs afterwards.
    QToolTip::hideText();
}

} // namespace
