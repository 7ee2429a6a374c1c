// The real dialogs: captions, icons, buttons and keys, driven while they are open.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "gui/dialogs.h"

namespace {

// Runs `inspect` on the modal dialog once it is open; fails if none opens.
template <typename Dialog> void WhenOpen(const std::function<void(Dialog&)>& inspect, bool& seen)
{
    // The zero timer fires only when an event loop runs, which here is the dialog's own nested
    // loop. WhenOpen must therefore be called before the blocking dialog call. `inspect` is copied
    // into the timer, but `seen` is held by reference and must live until the timer has run.
    QTimer::singleShot(0, [inspect, &seen] {
        Dialog* dialog = nullptr;
        // Handles events for up to three seconds until the active modal widget has the wanted
        // type. The assignment inside the condition leaves the found dialog in `dialog`.
        if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())); },
                             3000)) {
            ADD_FAILURE() << "no dialog of the expected kind opened";
            // A modal widget of another type would keep the caller blocked in its loop. Closing it
            // lets the test end with the failure recorded above.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        // Set before the inspection, so the flag tells only that the dialog opened, whatever the
        // checks then find.
        seen = true;
        inspect(*dialog);
    });
}

// Returns the captions sorted, so a comparison does not depend on the order in which the box lists
// its buttons.
QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// One row: the kind of question, the key pressed in the open box and the answer AskYesNo must then
// return.
struct AskCase {
    const char* rule;
    Dialogs::Kind kind;
    Qt::Key key;
    bool answer;
};

class AskYesNo : public testing::TestWithParam<AskCase> {};

TEST_P(AskYesNo, HasItsCaptionIconAndButtonsAndAnswersByKey)
{
    QtDialogs dialogs(nullptr);
    bool seen = false;
    // Splits the expectations in two: a confirmation has the caption "Bestätigung" and the
    // question icon, the other kind "Warnung" and the warning icon.
    const bool confirmation = GetParam().kind == Dialogs::Kind::Confirmation;
    WhenOpen<QMessageBox>(
        [&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), confirmation ? QStringLiteral("Bestätigung") : QStringLiteral("Warnung"));
            EXPECT_EQ(box.icon(), confirmation ? QMessageBox::Question : QMessageBox::Warning);
            EXPECT_EQ(box.text(), QStringLiteral("Wirklich <b>löschen</b>?"));
            // text() returns the same string in either format, so the check above cannot tell
            // whether the tags would be rendered. Only the format proves that they show as
            // characters.
            EXPECT_EQ(box.textFormat(), Qt::PlainText) << "a title with \"<\" shows as typed";
            EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
            // The key closes the box and so ends the nested loop. Without it the AskYesNo call
            // below would not return.
            QTest::keyClick(&box, GetParam().key);
        },
        seen);
    // Blocks until the key has been pressed, so the checks in the lambda run during this call and
    // the answer is compared after them.
    EXPECT_EQ(dialogs.AskYesNo(GetParam().kind, QStringLiteral("Wirklich <b>löschen</b>?")), GetParam().answer);
    EXPECT_TRUE(seen);
}

// gtest allows only letters, digits and underscores in the names of parameterised tests. The rules
// are written that way and serve as names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, AskYesNo,
    testing::Values(AskCase{"Enter_chooses_Ja", Dialogs::Kind::Confirmation, Qt::Key_Return, true},
                    AskCase{"Escape_chooses_Nein", Dialogs::Kind::Confirmation, Qt::Key_Escape, false},
                    AskCase{"warning_Enter_chooses_Ja", Dialogs::Kind::Warning, Qt::Key_Return, true},
                    AskCase{"warning_N_chooses_Nein", Dialogs::Kind::Warning, Qt::Key_N, false}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST(ShowError, ShowsAStopIconAndOneOkButton)
{
    QtDialogs dialogs(nullptr);
    bool seen = false;
    // The expected caption and text repeat the arguments given to ShowError further down. The two
    // places have to be changed together.
    WhenOpen<QMessageBox>(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("tavolin"));
            EXPECT_EQ(box.text(), QStringLiteral("In /x kann nicht geschrieben werden."));
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            // Comparing the whole list also proves that there is no second button.
            EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral("OK")}));
            QTest::keyClick(&box, Qt::Key_Return);
        },
        seen);
    dialogs.ShowError(QStringLiteral("tavolin"), QStringLiteral("In /x kann nicht geschrieben werden."));
    EXPECT_TRUE(seen);
}

TEST(InputQuery, OffersAtMost255CharactersWithOkAndAbbrechen)
{
    QtDialogs dialogs(nullptr);
    bool seen = false;
    WhenOpen<QInputDialog>(
        [](QInputDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hinweis ändern"));
            EXPECT_EQ(dialog.labelText(), QStringLiteral("Text"));
            EXPECT_EQ(dialog.okButtonText(), QStringLiteral("OK"));
            EXPECT_EQ(dialog.cancelButtonText(), QStringLiteral("Abbrechen"));
            QLineEdit* field = dialog.findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            // Selecting the old text makes the first typed character replace it. Otherwise "alt"
            // would stay in the field and the result would not consist of x alone.
            field->selectAll();
            // 300 characters are typed but the value checked at the end has 255, so the field must
            // drop the last 45.
            QTest::keyClicks(field, QString(300, QLatin1Char('x')));
            QTest::keyClick(field, Qt::Key_Return);
        },
        seen);
    // `value` goes in as the initial text and comes back as the entered one.
    QString value = QStringLiteral("alt");
    EXPECT_TRUE(dialogs.InputQuery(QStringLiteral("Hinweis ändern"), QStringLiteral("Text"), value));
    EXPECT_EQ(value, QString(255, QLatin1Char('x')));
    EXPECT_TRUE(seen);
}

// What a window manager is told: a title with a close button, no minimise or maximise.
void ExpectDialogFrame(const QWidget& dialog)
{
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The two hints are joined, so the check fails as soon as either of them is set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST(InputQuery, IsWideEnoughForItsCaptionAndHasNoMinimiseOrMaximise)
{
    const QString caption = QStringLiteral("Neuen Knoten anlegen (Titel der Liste)");
    QtDialogs dialogs(nullptr);
    bool seen = false;
    WhenOpen<QInputDialog>(
        [&](QInputDialog& dialog) {
            // The caption is measured in bold, which is wider than the dialog's normal font, and
            // 60 pixels are added for what else stands in the title bar. A dialog sized only by
            // its short label "Titel" would be too narrow for this.
            QFont bold = dialog.font();
            bold.setBold(true);
            EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(caption) + 60);
            ExpectDialogFrame(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        seen);
    QString value;
    // The answer is ignored here, since Escape is pressed only to end the dialog after its width
    // and frame were checked.
    dialogs.InputQuery(caption, QStringLiteral("Titel"), value);
    EXPECT_TRUE(seen);
}

TEST(MessageBoxes, HaveNoMinimiseOrMaximise)
{
    QtDialogs dialogs(nullptr);
    bool seen = false;
    WhenOpen<QMessageBox>(
        [](QMessageBox& box) {
            ExpectDialogFrame(box);
            QTest::keyClick(&box, Qt::Key_Escape);
        },
        seen);
    dialogs.AskYesNo(Dialogs::Kind::Warning, QStringLiteral("Weiter?"));
    // Each WhenOpen serves a single dialog, so the second one needs its own call, made after the
    // first dialog has closed.
    WhenOpen<QMessageBox>(
        [](QMessageBox& box) {
            ExpectDialogFrame(box);
            QTest::keyClick(&box, Qt::Key_Return);
        },
        seen);
    dialogs.ShowError(QStringLiteral("Tavolin"), QStringLiteral("Fehler"));
    EXPECT_TRUE(seen);
}

TEST(InputQuery, AbbrechenKeepsTheValue)
{
    QtDialogs dialogs(nullptr);
    bool seen = false;
    // Escape stands for the cancel button. InputQuery must then return false and leave the
    // caller's string as it was.
    WhenOpen<QInputDialog>([](QInputDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, seen);
    QString value = QStringLiteral("alt");
    EXPECT_FALSE(dialogs.InputQuery(QStringLiteral("Titel"), QStringLiteral("Text"), value));
    EXPECT_EQ(value, QStringLiteral("alt"));
    EXPECT_TRUE(seen);
}

} // namespace
