// The program's look: Qt's own texts read German.
#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "gui/look.h"
#include "support/gui/window_fixture.h"

namespace {

// Collects the entries of a menu in order, without separators. Qt may put the shortcut after a tab
// in the action text, and only the part before the tab is kept, so "&Kopieren" followed by a tab
// and "Strg+C" yields "&Kopieren".
QStringList ActionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

TEST(QtGermanTexts, ShortcutsReadAsOnAGermanDesktop)
{
    ApplyLook();
    WindowFixture f;
    EXPECT_EQ(f.window.Eintragspeichern1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+S"));
    EXPECT_EQ(f.window.Beenden1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Alt+F4"));
}

TEST(QtGermanTexts, ContextMenusOfEditFieldsAndLogAreGerman)
{
    WindowFixture f;
    // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes
    // it.
    const std::unique_ptr<QMenu> field(f.window.ip->createStandardContextMenu());
    // The separator between redo and cut is already dropped, so these five entries follow each
    // other directly. Later entries are not compared.
    EXPECT_EQ(ActionTexts(*field).mid(0, 5),
              (QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                           QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"), QStringLiteral("Einf&ügen")}));
    // For the log only the copy entry is required. The joined list goes into the failure text to
    // show what the menu held instead.
    const std::unique_ptr<QMenu> log(f.window.Protokoll->createStandardContextMenu());
    EXPECT_TRUE(ActionTexts(*log).contains(QStringLiteral("&Kopieren"))) << ActionTexts(*log).join(u'|').toStdString();
}

TEST(QtGermanTexts, StandardButtonsAreGerman)
{
    // The look is applied before the box exists, so that its captions are looked up with the
    // German texts in place.
    ApplyLook();
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("Schließen"));
}

} // namespace
