// Editing a title in place: Ctrl+T or a second click starts it, the end of the edit
// asks whether to store the new title, which goes to the edited item's own record.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/core/failing_writes.h"
#include "support/gui/modal_answer.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

// Two nodes: Labor with the entries 0 and 1, and Werkstatt without any. A node's title is stored
// under Root, an entry's under its number followed by Titel, so "1Titel" belongs to "Platz 2".
const std::vector<std::string> kLibrary{"[A]", "Root=Labor",    "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Platz 2",
                                        "[B]", "Root=Werkstatt"};

// Fixture with the helpers for one edit: select an item, open the editor, type, end the edit, then
// compare questions, file and tree. Answers have to be queued before the action that raises the
// question.
class TitleEdit : public testing::Test {
protected:
    TitleEdit() : f(Crlf(kLibrary)) { f.show(); }

    // Searches by text on each call, so no test holds an item pointer across a reload of the tree.
    QTreeWidgetItem* item(const char* text) { return FindItem(*f.window.tree, QString::fromUtf8(text)); }
    std::string file() { return FileBytes(f.folder.programFolder() + "config.ini"); } // also once the window is gone
    // Null while no title is being edited. Helpers that use the result without checking it rely on
    // a successful startWithCtrlT() before them.
    QLineEdit* editor() { return f.window.tree->findChild<QLineEdit*>(); }

    // Starts the edit of the selected item with Ctrl+T, as from anywhere in the window.
    bool startWithCtrlT()
    {
        EXPECT_TRUE(f.window.titelbearbeiten1->isEnabled());
        QTest::keyClick(&f.window, Qt::Key_T, Qt::ControlModifier);
        // Returns false if no visible editor appears within 2 seconds; callers assert on it, since
        // everything after would use a null editor.
        return QTest::qWaitFor([&] { return editor() && editor()->isVisible(); }, 2000);
    }

    void typeTitle(const QString& text)
    {
        // Selects the old title so that the typed text replaces it and is not inserted into it.
        editor()->selectAll();
        QTest::keyClicks(editor(), text);
    }

    // The editor takes a key first; the edit ends once the events have been handled.
    void press(Qt::Key key)
    {
        QTest::keyClick(editor(), key);
        // Accepts an editor that is merely hidden, because its deletion may come later than the
        // end of the edit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor() || !editor()->isVisible(); }, 2000));
    }

    // Ends the edit with Enter; `answer` is the reply to the question.
    void commitWithEnter(bool answer)
    {
        // Queued first, since the question is asked while the Enter key is being handled.
        f.dialogs.yesNoAnswers.push_back(answer);
        press(Qt::Key_Return);
    }

    // Picks the yes/no questions out of everything shown and checks that each is a confirmation.
    // Error dialogs are left out and are tested through errors().
    std::vector<std::string> questions() const
    {
        std::vector<std::string> texts;
        for (const FakeDialogs::Shown& shown : f.dialogs.shown) {
            if (shown.type == FakeDialogs::Type::YesNo) {
                EXPECT_EQ(shown.kind, Dialogs::Kind::Confirmation);
                texts.push_back(shown.text.toStdString());
            }
        }
        return texts;
    }

    std::vector<std::string> titles() const
    {
        std::vector<std::string> texts;
        // A row carries further data after " [", which is cut off. Entries keep their indentation
        // of two spaces, which tells them from nodes.
        for (const std::string& row : TreeRows(*f.window.tree))
            texts.push_back(row.substr(0, row.find(" [")));
        return texts;
    }

    WindowFixture f;
};

// A list with a single element, so comparing it with questions() also proves that the question
// came exactly once.
std::vector<std::string> Question(const std::string& title)
{
    return {"Änderung des Titels in \"" + title + "\" speichern?"};
}

TEST_F(TitleEdit, YesStoresTheTitleOfTheEditedItemAfterKeyboardNavigation)
{
    ClickItem(*f.window.tree, item("Platz 1"));
    QTest::keyClick(f.window.tree, Qt::Key_Down); // the selection moves, the current item stays
    // Selected and current item now differ, "Platz 2" against entry 0. An edit that stored under
    // the current entry would overwrite "0Titel" instead of "1Titel".
    ASSERT_EQ(f.window.tree->selectedItem(), item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    commitWithEnter(true);
    EXPECT_EQ(questions(), Question("Alpha"));
    EXPECT_EQ(file(),
              Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Alpha", "[B]", "Root=Werkstatt"}));
    // The tree is sorted by title, so Alpha moves ahead of Platz 1, while the file keeps its
    // order.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Alpha", "  Platz 1", "Werkstatt"}));
    // The edit does not make the edited item the current one.
    EXPECT_EQ(f.window.Current.CurEntry(), "0");
}

TEST_F(TitleEdit, YesOnANodeStoresItsRoot)
{
    ClickItem(*f.window.tree, item("Werkstatt"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Archiv"));
    commitWithEnter(true);
    // Only the Root line of section [B] changes; the section name stays. In the tree the node
    // moves to the top, as Archiv sorts before Labor.
    EXPECT_EQ(file(),
              Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Platz 2", "[B]", "Root=Archiv"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Archiv", "Labor", "  Platz 1", "  Platz 2"}));
}

TEST_F(TitleEdit, NoKeepsTheFileAndTheTreeShowsTheStoredTitle)
{
    const std::string before = file();
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    commitWithEnter(false);
    EXPECT_EQ(questions(), Question("Alpha"));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Platz 1", "  Platz 2", "Werkstatt"}));
    // The tree already showed the stored title before this; the reload confirms that the file
    // holds the same.
    f.window.LoadTree();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Platz 1", "  Platz 2", "Werkstatt"}));
}

TEST_F(TitleEdit, AnUnchangedTitleIsAskedForToo)
{
    const std::string before = file();
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    // Enter without typing. The answer yes writes the same title again, which must leave the file
    // identical byte for byte.
    commitWithEnter(true);
    EXPECT_EQ(questions(), Question("Platz 2"));
    EXPECT_EQ(file(), before);
}

TEST_F(TitleEdit, LeavingTheEditorByAClickEndsTheEditToo)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    f.dialogs.yesNoAnswers.push_back(true);
    // The click moves the focus to another field, and losing the focus commits the edit just as
    // Enter does. The answer therefore has to be queued before it.
    QTest::mouseClick(f.window.ip, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !questions().empty(); }, 2000));
    EXPECT_EQ(questions(), Question("Alpha"));
    EXPECT_NE(file().find("1Titel=Alpha\r\n"), std::string::npos);
}

TEST_F(TitleEdit, EscapeCancelsWithoutAQuestion)
{
    const std::string before = file();
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    // Uses press() and not commitWithEnter(), so no answer is left waiting for a question that
    // must not come.
    press(Qt::Key_Escape);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(file(), before);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Platz 1", "  Platz 2", "Werkstatt"}));
}

TEST_F(TitleEdit, ASecondClickOnTheSelectedItemStartsTheEdit)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    // The first click only selects. The edit starts with the second one, possibly after a delay,
    // hence the longer wait.
    ClickItem(*f.window.tree, item("Platz 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->isVisible(); }, 3000));
}

TEST_F(TitleEdit, CtrlTWithNoSelectedItemDoesNothing)
{
    f.window.LoadTree(); // a reload leaves no item selected
    ASSERT_EQ(f.window.tree->selectedItem(), nullptr);
    QTest::keyClick(&f.window, Qt::Key_T, Qt::ControlModifier);
    // Gives a delayed editor the chance to appear; checking at once could miss it.
    QTest::qWait(50);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(TitleEdit, ACharacterOutsideTheCodePageIsRefusedAndTheItemKeepsItsTitle)
{
    const std::string before = file();
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    // The valid part is typed first and the Ω is put in front of it afterwards, as a key event
    // that carries the character as text without a matching key code.
    typeTitle(QStringLiteral("-Messung"));
    QTest::keyClick(editor(), Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, QStringLiteral("Ω"), Qt::NoModifier);
    // Makes sure the editor accepted the character, so the refusal below comes from storing the
    // title and not from typing it.
    ASSERT_EQ(editor()->text(), QStringLiteral("Ω-Messung"));
    // The refusal comes before the question, so no answer is queued.
    press(Qt::Key_Return);
    EXPECT_TRUE(questions().empty());
    ASSERT_EQ(f.dialogs.errors().size(), 1u);
    EXPECT_TRUE(f.dialogs.errors()[0].contains(QStringLiteral("Windows-1252")));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Platz 1", "  Platz 2", "Werkstatt"}));
}

TEST_F(TitleEdit, AFailingWriteIsShownAndTheItemKeepsItsTitle)
{
    const std::string before = file();
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    {
        // Covers the question and the write that follows the yes, and ends before the file is read
        // for comparison.
        FailingWrites failing;
        commitWithEnter(true);
    }
    EXPECT_EQ(f.dialogs.errors(), std::vector<QString>{QString::fromStdString("In " + f.window.ConfigIniPath +
                                                                              " kann nicht geschrieben werden.")});
    EXPECT_EQ(file(), before);
    // The typed title must not stay in the tree when the file did not take it.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Platz 1", "  Platz 2", "Werkstatt"}));
}

TEST_F(TitleEdit, SavingWhileATitleIsEditedAsksBeforeTheTreeIsRebuiltSoTreeAndFileAgree)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    // Saving rebuilds the tree, which would throw the open editor away; the question has to come
    // before that, so its answer is ready before the click.
    f.dialogs.yesNoAnswers.push_back(true);
    ASSERT_TRUE(f.window.SaveEintrag->isEnabled());
    QTest::mouseClick(f.window.SaveEintrag, Qt::LeftButton); // takes no focus: the editor stays open
    EXPECT_EQ(questions(), Question("Alpha"));
    // Contains both changes: the title from the edit, and the four address fields that saving
    // writes for entry 1, empty here.
    EXPECT_EQ(file(), Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Alpha",
                            "1IP=", "1DNS=", "1GW=", "1Subnet=", "[B]", "Root=Werkstatt"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labor", "  Alpha", "  Platz 1", "Werkstatt"}));
    EXPECT_TRUE(f.dialogs.errors().empty());
}

TEST_F(TitleEdit, AnEditStillOpenWhenTheWindowGoesAsksNothing)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    const std::string before = file();
    // Destroys the window together with the open editor. From here on the window must not be
    // touched, which is why only the file is compared.
    f.owner.reset(); // the fake answers nothing: a question would fail the test
    EXPECT_EQ(file(), before);
}

TEST_F(TitleEdit, RealQuestionAnsweredWithEnterStoresTheTitleOnce)
{
    // Replaces the fake, so the question opens as a real message box. This brings in the change of
    // focus between editor and box, which the fake never causes.
    f.window.setDialogs(std::make_unique<QtDialogs>(&f.window));
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_TRUE(startWithCtrlT());
    typeTitle(QStringLiteral("Alpha"));
    int questions = 0;
    QString caption, text;
    // Runs for each modal dialog that opens, noting its texts and pressing Enter, which accepts
    // the default button. It has to exist before the key that ends the edit.
    ModalAnswer answer([&](QWidget* dialog) {
        ++questions;
        caption = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text = box->text();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered() && !QApplication::activeModalWidget(); }, 3000));
    // Passes when 200 ms go by without a second question. The box takes the focus from the editor,
    // and that loss would otherwise count as another end of the same edit.
    EXPECT_FALSE(QTest::qWaitFor([&] { return questions > 1; }, 200)) << "the editor losing the focus asks again";
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(text, QStringLiteral("Änderung des Titels in \"Alpha\" speichern?"));
    EXPECT_EQ(file(),
              Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Alpha", "[B]", "Root=Werkstatt"}));
    // Row 1 is the first entry below Labor; 7 characters cover the two spaces and "Alpha".
    EXPECT_EQ(TreeRows(*f.window.tree)[1].substr(0, 7), "  Alpha");
}

} // namespace
