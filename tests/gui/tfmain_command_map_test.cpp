// The command map: menus, toolbar, shortcuts and the general error display.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/core/table_helpers.h"

#include "gui/pictures.h"
#include "platform/ini/ini_file.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

using Rows = std::vector<std::string>;

const std::string Library = Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1"});

// Flattens a menu into one text row for each entry, submenus included, so that a whole menu can be
// compared as a list. A row is built from the path, the caption, the shortcut in brackets and a
// mark for an icon, as in "&Bearbeiten: &Speichern [Ctrl+S] (picture)". Separators become a dash.
void DumpMenu(const QMenu& menu, const std::string& path, Rows& rows)
{
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            rows.push_back(path + " -");
            continue;
        }
        std::string row = path + " " + action->text().toStdString();
        // shortcut() returns the first key of an action, so the additional F2 for the title does
        // not appear. toString() uses the portable form by default and gives "Ctrl+S" even when
        // the menus show "Strg+S".
        if (!action->shortcut().isEmpty())
            row += " [" + action->shortcut().toString().toStdString() + "]";
        if (!action->icon().isNull())
            row += " (picture)";
        rows.push_back(row);
        // The entries of a submenu follow their parent's row, with the parent's caption added to
        // the path.
        if (action->menu())
            DumpMenu(*action->menu(), path + " " + action->text().toStdString() + " >", rows);
    }
}

TEST(Menus, MatchTheCommandTable)
{
    WindowFixture f(Library);
    Rows rows;
    // Each entry of the menu bar must have a menu, since it is dereferenced without a check.
    for (const QAction* top : f.window.MainMenu1->actions())
        DumpMenu(*top->menu(), top->text().toStdString() + ":", rows);
    // The lists are compared whole, so a missing, additional or moved entry fails the test.
    EXPECT_EQ(rows, (Rows{
                        "&Datei: &Beenden [Alt+F4]",
                        "&Bearbeiten: &Neu (picture)",
                        "&Bearbeiten: &Neu > &IP-Eintrag",
                        "&Bearbeiten: &Neu > &Knoten",
                        "&Bearbeiten: -",
                        "&Bearbeiten: &Speichern [Ctrl+S] (picture)",
                        "&Bearbeiten: -",
                        "&Bearbeiten: Listen-Titel bearbeiten [Ctrl+T]",
                        "&Bearbeiten: &Hinweis bearbeiten [Ctrl+H]",
                        "&Konfiguration: aktuelle Konfiguration anzeigen [F4]",
                        "&Konfiguration: &IP-Änderung durchführen [F12] (picture)",
                        "&Konfiguration: &Karte auf DHCP umstellen [F11]",
                        "&Hilfe: &Info",
                    }));
    Rows popup;
    // The popup of the create button has its own entries, whose captions have no access keys,
    // unlike those in the main menu.
    DumpMenu(*f.window.MenuNEU, "MenuNEU:", popup);
    EXPECT_EQ(popup, (Rows{"MenuNEU: IP-Eintrag", "MenuNEU: Knoten"}));
}

TEST(Menus, OpenWithTheirAccessKeys)
{
    WindowFixture f(Library);
    f.show();
    // The letters are the ones marked with & in the menu titles.
    const std::vector<std::pair<Qt::Key, QMenu*>> keys{{Qt::Key_D, f.window.Datei1},
                                                       {Qt::Key_B, f.window.Bearbeiten1},
                                                       {Qt::Key_K, f.window.Konfiguration1},
                                                       {Qt::Key_H, f.window.Hilfe1}};
    for (const auto& [key, menu] : keys) {
        // The key goes to the tree and not to the menu bar, so it must work while the focus is in
        // the window's content.
        QTest::keyClick(f.window.tree, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << menu->title().toStdString();
        // The menu has to be closed before the next round, because an open menu would receive the
        // next key itself.
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
    }
}

TEST(Toolbar, ButtonsShowTheirPicturesAndTheHighlightedOnesUnderThePointer)
{
    WindowFixture f(Library);
    f.show();
    const TFMain& w = f.window;
    ASSERT_EQ(w.ImageList1.size(), PictureCount);
    ASSERT_EQ(w.ImageList2.size(), PictureCount);
    // Each picture must differ from its highlighted version and from the pictures before it, which
    // compares each pair once. A list filled with the same picture by mistake would otherwise pass
    // the icon checks below.
    for (int i = 0; i < PictureCount; ++i) {
        EXPECT_EQ(w.ImageList1[i].size(), QSize(16, 16));
        EXPECT_NE(w.ImageList1[i].toImage(), w.ImageList2[i].toImage()) << "picture " << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(w.ImageList1[i].toImage(), w.ImageList1[j].toImage()) << "pictures " << i << " and " << j;
    }
    // `picture` is the index into both image lists, so the normal and the highlighted version of a
    // button must stand at the same place.
    struct Button {
        QToolButton* button;
        const char* caption;
        int picture;
    };
    // The vector is in the order expected on the toolbar from left to right, which the position
    // check in the loop uses.
    const std::vector<Button> buttons{{w.setIP, "IP statisch", 0},    {w.btnDHCP, "DHCP", 4},
                                      {w.bntIPCONFIG, "IPconfig", 5}, {w.ToolButton2, "Anlegen", 1},
                                      {w.ToolButton1, "Löschen", 3},  {w.SaveEintrag, "Speichern", 2}};
    // Starts below 0 so that a first button at position 0 passes. Each later button must stand
    // further right than the one before.
    int left = -1;
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_TRUE(b.button->autoRaise()) << b.caption << " is flat";
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
        // The normal picture comes from the first list and the one for the active state from the
        // second. Qt picks the active one while the pointer is over a flat button.
        EXPECT_EQ(b.button->icon().pixmap(16, QIcon::Normal).toImage(), w.ImageList1[b.picture].toImage());
        EXPECT_EQ(b.button->icon().pixmap(16, QIcon::Active).toImage(), w.ImageList2[b.picture].toImage());
        EXPECT_GT(b.button->x(), left) << b.caption << " in order";
        // A button that does not fit is moved to the toolbar's extension menu and hidden, so
        // visibility proves that the bar is wide enough.
        EXPECT_TRUE(b.button->isVisible()) << b.caption << " fits the toolbar";
        left = b.button->x();
    }
    EXPECT_EQ(w.bntIPCONFIG->width(), 76);
    EXPECT_EQ(w.ToolBar1->widgetForAction(w.ToolButton5)->width(), 8);
    EXPECT_EQ(w.ToolBar1->height(), 24);
}

// True when the opaque pixels of `picture` appear somewhere in `shot`.
bool ShowsPicture(const QImage& shot, const QImage& picture)
{
    // Both images are brought to the same format, so that their pixel values can be compared
    // directly.
    const QImage big = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage small = picture.convertToFormat(QImage::Format_ARGB32);
    // Tries each position where the picture fits completely. If the picture is larger than the
    // shot the loops do not run and the result is false.
    for (int y = 0; y + small.height() <= big.height(); ++y) {
        for (int x = 0; x + small.width() <= big.width(); ++x) {
            bool same = true;
            // `same` is part of both loop conditions, so a position is given up at the first pixel
            // that differs.
            for (int py = 0; same && py < small.height(); ++py) {
                for (int px = 0; same && px < small.width(); ++px) {
                    const QRgb p = small.pixel(px, py);
                    // Fully transparent pixels are skipped, since the button's background shows
                    // there. All others must match exactly.
                    same = qAlpha(p) == 0 || big.pixel(x + px, y + py) == p;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

TEST(Toolbar, TheHighlightedPictureShowsWhileThePointerIsOverAButton)
{
    WindowFixture f(Library);
    f.show();
    QToolButton* button = f.window.btnDHCP;
    const QImage normal = f.window.ImageList1[PictureDhcp].toImage();
    const QImage highlighted = f.window.ImageList2[PictureDhcp].toImage();
    // The pointer may still stand where an earlier test left it: move it over the
    // button and off again, so the button sees it leave.
    QTest::mouseMove(button, QPoint(3, 3));
    QTest::mouseMove(f.window.tree);
    // Pointer events arrive through the event loop, so the state of the button is awaited and not
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->underMouse(); }, 2000));
    button->repaint();
    EXPECT_TRUE(ShowsPicture(button->grab().toImage(), normal));
    QTest::mouseMove(button, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->underMouse(); }, 2000));
    // Draws the button anew in its hover state before it is captured.
    button->repaint();
    EXPECT_TRUE(ShowsPicture(button->grab().toImage(), highlighted));
    // Both directions are checked: the highlighted picture is there and the normal one is not, so
    // it was replaced and not painted beside it.
    EXPECT_FALSE(ShowsPicture(button->grab().toImage(), normal));
}

// Every shortcut works from an edit field, and the field keeps every character.
struct ShortcutCase {
    const char* rule;
    QKeyCombination keys;
    // A pointer to member, because the table is built before any window exists. The test applies
    // it to the window of its own fixture.
    QAction* TFMain::*action;
};

class Shortcut : public testing::TestWithParam<ShortcutCase> {};

TEST_P(Shortcut, TakesPrecedenceOverTheFocusedEditField)
{
    WindowFixture f(Library);
    f.show();
    // Some of these commands ask something. The queued answers cancel an input and decline a
    // question, so the command ends without changing anything.
    f.dialogs.inputAnswers.push_back(std::nullopt);
    f.dialogs.yesNoAnswers.push_back(false);
    QAction* action = f.window.*GetParam().action;
    // The spy counts how often the action fires, whatever its handler does.
    QSignalSpy triggered(action, &QAction::triggered);
    f.window.DNS->setFocus();
    f.window.DNS->setText(QStringLiteral("10.0.0.53"));
    // With the cursor after the fifth character, there is text on both sides that a deleting or
    // inserting key would change.
    f.window.DNS->setCursorPosition(5);
    QTest::keyClick(f.window.DNS, GetParam().keys.key(), GetParam().keys.keyboardModifiers());
    // Must be exactly one. Zero would mean that the field took the key or that two actions share
    // it, since Qt triggers neither of them when a shortcut is ambiguous.
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(f.window.DNS->text(), QStringLiteral("10.0.0.53"));
}

// Ctrl+T and F2 lead to the same action, so both keys have to be registered on it.
INSTANTIATE_TEST_SUITE_P(
    Table, Shortcut,
    testing::Values(ShortcutCase{"Ctrl H edits the note", Qt::CTRL | Qt::Key_H, &TFMain::Hinweisbearbeiten1},
                    ShortcutCase{"Ctrl S saves", Qt::CTRL | Qt::Key_S, &TFMain::Eintragspeichern1},
                    ShortcutCase{"Ctrl T edits the title", Qt::CTRL | Qt::Key_T, &TFMain::titelbearbeiten1},
                    ShortcutCase{"F2 edits the title too", QKeyCombination(Qt::Key_F2), &TFMain::titelbearbeiten1},
                    ShortcutCase{"F4 reads back", QKeyCombination(Qt::Key_F4), &TFMain::ipconfig},
                    ShortcutCase{"F11 switches to DHCP", QKeyCombination(Qt::Key_F11), &TFMain::KarteaufDHCPumstellen1},
                    ShortcutCase{"F12 applies", QKeyCombination(Qt::Key_F12), &TFMain::IPnderungdurchfhren1},
                    ShortcutCase{"Alt F4 ends", Qt::ALT | Qt::Key_F4, &TFMain::Beenden1}),
    [](const auto& info) { return RowName(info.param.rule); });

TEST(ShortcutEffect, F2InTheTreeStartsRenamingTheSelectedItem)
{
    WindowFixture f(Library);
    f.show();
    // Renaming needs a selected item, so the show must already have selected one from the library.
    ASSERT_NE(f.window.tree->selectedItem(), nullptr);
    f.window.tree->setFocus();
    QTest::keyClick(f.window.tree, Qt::Key_F2);
    EXPECT_TRUE(f.window.tree->isEditing());
    // The item being edited is the current one, so it must be the same as the selected item.
    EXPECT_EQ(f.window.tree->currentItem(), f.window.tree->selectedItem());
}

TEST(ShortcutEffect, CtrlHInTheIpFieldOpensTheNoteEditingAndDeletesNoCharacter)
{
    WindowFixture f(Library);
    f.show();
    f.dialogs.inputAnswers.push_back(std::nullopt);
    f.window.ip->setFocus();
    // Moves the cursor to the end without selecting. A Ctrl+H taken as backspace would then delete
    // the final 1 of the address.
    f.window.ip->end(false);
    QTest::keyClick(f.window.ip, Qt::Key_H, Qt::ControlModifier);
    // Asserted because the next line reads the first entry. It also shows that the key opened just
    // one dialog.
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("Hinweis ändern"));
    EXPECT_EQ(f.window.ip->text(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(f.endProgramCalls, 0);
}

TEST(ShortcutEffect, F4ReadsBackWhileAltF4Ends)
{
    // The read-back needs an adapter, so one is stored here.
    WindowFixture f(Library, Crlf({"[Adapter1]", "Beschreibung=Karte"}));
    f.show();
    QTest::keyClick(f.window.tree, Qt::Key_F4);
    // Plain F4 must not end the program. The fixture counts the calls that would end it, so the
    // test process lives on.
    EXPECT_EQ(f.endProgramCalls, 0);
    // Only the beginning is compared, since more text may follow it in the log.
    EXPECT_TRUE(f.window.Protokoll->toPlainText().startsWith(QStringLiteral("Lese IP-Konfiguration")));
    QTest::keyClick(f.window.tree, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(f.endProgramCalls, 1);
}

// ---- "Anlegen" opens its menu on the press ----

struct CreateCase {
    // One row: the entry in the button's popup, the matching entry in the main menu and the dialog
    // caption that both must lead to.
    const char* rule;
    QAction* TFMain::*popupItem;
    QAction* TFMain::*menuItem;
    const char* caption;
};

class Create : public testing::TestWithParam<CreateCase> {};

TEST_P(Create, PressingAnlegenOpensItsMenuAndAnItemRunsTheSameHandlerAsTheMainMenu)
{
    WindowFixture f(Library);
    f.show();
    // One answer for each of the two ways to the dialog. Both cancel, so nothing is created.
    f.dialogs.inputAnswers = {std::nullopt, std::nullopt};
    QAction* popupItem = f.window.*GetParam().popupItem;
    bool opened = false;
    // Must be set up before the press, because the press returns only after the menu has closed.
    // The timer fires in the menu's own event loop.
    QTimer::singleShot(0, [&] {
        QMenu* menu = f.window.MenuNEU;
        // The menu must be visible and start at or below the button's lower edge. Both positions
        // are global, since menu and button are in different windows.
        opened =
            menu->isVisible() &&
            menu->geometry().top() >= f.window.ToolButton2->mapToGlobal(f.window.ToolButton2->rect().bottomLeft()).y();
        // Clicks the middle of the entry's rectangle as a user would, so the popup itself has to
        // deliver the choice.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(popupItem).center());
        if (menu->isVisible())
            menu->close(); // not chosen: end the press anyway
    });
    QTest::mousePress(f.window.ToolButton2, Qt::LeftButton); // the menu runs inside the press
    EXPECT_TRUE(opened) << "the menu opens below the button on the press";
    (f.window.*GetParam().menuItem)->trigger();
    // Two dialogs, the first from the popup and the second from the main menu. Equal captions show
    // that both lead to the same command.
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(f.dialogs.shown[1].caption, QString::fromUtf8(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Create,
    testing::Values(CreateCase{"IP Eintrag", &TFMain::neuIPEintrag1, &TFMain::NeueIPKonfiguration1, "Neuer Eintrag"},
                    CreateCase{"Knoten", &TFMain::neuKnoten1, &TFMain::NeuerKnoten2, "Neuen Knoten anlegen"}),
    [](const auto& info) { return RowName(info.param.rule); });

// ---- buttons and menu items reach their handlers ----

struct CommandCase {
    // `run` starts the command and `ran` looks for its trace afterwards. Both are plain function
    // pointers, so the lambdas in the table cannot capture anything.
    const char* rule;
    void (*run)(TFMain&);
    bool (*ran)(const WindowFixture&);
};

class Command : public testing::TestWithParam<CommandCase> {};

TEST_P(Command, RunsItsHandler)
{
    WindowFixture f(Library, Crlf({"[Adapter1]", "Beschreibung=Karte"}));
    f.show();
    f.dialogs.inputAnswers.push_back(std::nullopt);
    f.dialogs.yesNoAnswers.push_back(false);
    f.window.ip->setText(QStringLiteral("10.9.9.9"));
    GetParam().run(f.window);
    EXPECT_TRUE(GetParam().ran(f));
}

// Looks at the last dialog shown. The check for an empty list comes first, because back() must not
// be called on one.
bool Asked(const WindowFixture& f, const char* caption)
{
    return !f.dialogs.shown.empty() && f.dialogs.shown.back().caption == QString::fromUtf8(caption);
}

bool LogStarts(const WindowFixture& f, const char* text)
{
    return f.window.Protokoll->toPlainText().startsWith(QString::fromUtf8(text));
}

// Opens the file anew instead of asking the window, so only a value that really reached the file
// counts. A missing key gives an empty text and so false.
bool Saved(const WindowFixture& f)
{
    return IniFile(f.window.ConfigIniPath).ReadString("A", "0IP", "") == "10.9.9.9";
}

void Click(QToolButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Most commands appear twice, once by button and once by menu, with the same expected trace. A
// button wired to the wrong handler fails in its own row. The traces are the dialog asked for, the
// first words in the log, the saved file or the open editor.
INSTANTIATE_TEST_SUITE_P(
    Table, Command,
    testing::Values(CommandCase{"button Speichern saves", [](TFMain& w) { Click(w.SaveEintrag); }, Saved},
                    CommandCase{"menu Speichern saves", [](TFMain& w) { w.Eintragspeichern1->trigger(); }, Saved},
                    CommandCase{"button Loeschen asks before deleting", [](TFMain& w) { Click(w.ToolButton1); },
                                [](const WindowFixture& f) {
                                    // A question alone is enough here. It is answered with no, so
                                    // nothing is deleted.
                                    return !f.dialogs.shown.empty() &&
                                           f.dialogs.shown.back().type == FakeDialogs::Type::YesNo;
                                }},
                    CommandCase{"note button edits the note", [](TFMain& w) { Click(w.setHinweis); },
                                [](const WindowFixture& f) { return Asked(f, "Hinweis ändern"); }},
                    CommandCase{"menu Hinweis edits the note", [](TFMain& w) { w.Hinweisbearbeiten1->trigger(); },
                                [](const WindowFixture& f) { return Asked(f, "Hinweis ändern"); }},
                    CommandCase{"menu title edit starts the in place edit",
                                [](TFMain& w) { w.titelbearbeiten1->trigger(); },
                                [](const WindowFixture& f) { return f.window.tree->isEditing(); }},
                    CommandCase{"button IP statisch applies", [](TFMain& w) { Click(w.setIP); },
                                [](const WindowFixture& f) { return LogStarts(f, "Konfiguration wird geändert..."); }},
                    CommandCase{"menu IP Aenderung applies", [](TFMain& w) { w.IPnderungdurchfhren1->trigger(); },
                                [](const WindowFixture& f) { return LogStarts(f, "Konfiguration wird geändert..."); }},
                    CommandCase{"button DHCP switches", [](TFMain& w) { Click(w.btnDHCP); },
                                [](const WindowFixture& f) { return LogStarts(f, "Konfiguration wird geändert..."); }},
                    CommandCase{"menu DHCP switches", [](TFMain& w) { w.KarteaufDHCPumstellen1->trigger(); },
                                [](const WindowFixture& f) { return LogStarts(f, "Konfiguration wird geändert..."); }},
                    CommandCase{"button IPconfig reads back", [](TFMain& w) { Click(w.bntIPCONFIG); },
                                [](const WindowFixture& f) { return LogStarts(f, "Lese IP-Konfiguration"); }},
                    CommandCase{"menu ipconfig reads back", [](TFMain& w) { w.ipconfig->trigger(); },
                                [](const WindowFixture& f) { return LogStarts(f, "Lese IP-Konfiguration"); }},
                    CommandCase{"menu Info opens the about window",
                                [](TFMain& w) {
                                    // Static because the timer's lambda must not depend on
                                    // captures from here and the outer lambda has to remain a
                                    // plain function pointer.
                                    static bool opened;
                                    // A static keeps its value between calls, so it is cleared
                                    // before each use.
                                    opened = false;
                                    // Fires in the modal loop of the about window while trigger()
                                    // is blocked. Closing the window there lets trigger() return.
                                    QTimer::singleShot(0, [] {
                                        if (QWidget* modal = QApplication::activeModalWidget()) {
                                            opened = true;
                                            modal->close();
                                        }
                                    });
                                    w.Info1->trigger();
                                    // `run` returns nothing, so the result is left on the window
                                    // as a dynamic property, where `ran` can read it.
                                    w.setProperty("aboutOpened", opened);
                                },
                                [](const WindowFixture& f) { return f.window.property("aboutOpened").toBool(); }}),
    [](const auto& info) { return RowName(info.param.rule); });

// ---- the general error display ----

struct ErrorCase {
    // One row: a function that throws and the text the error dialog must then show.
    const char* rule;
    void (*raise)();
    const char* shown;
};

class ErrorDisplay : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorDisplay, ShowsTheMessageWithTheProgramsTitleAndGoesOn)
{
    WindowFixture f(Library);
    // False reports that the function threw. The exception must not leave runGuarded, or the test
    // would end here.
    EXPECT_FALSE(f.window.runGuarded(GetParam().raise));
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].type, FakeDialogs::Type::Error);
    // The caption is the program's name, which here is that of the test program. Renaming the test
    // changes the expected text.
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("tfmain_command_map_test"));
    EXPECT_EQ(f.dialogs.shown[0].text, QString::fromUtf8(GetParam().shown));
    // After an error the next call must work normally: it returns true and shows no further
    // dialog.
    EXPECT_TRUE(f.window.runGuarded([] {}));
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
}

// A period is added unless the message is empty or already ends with one, so "Datei fehlt" becomes
// "Datei fehlt." and "Schluss." stays. The thrown 42 is not derived from std::exception and has no
// message, so a fixed text takes its place.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorDisplay,
    testing::Values(ErrorCase{"a period is added", [] { throw std::runtime_error("Datei fehlt"); }, "Datei fehlt."},
                    ErrorCase{"a final period stays single", [] { throw std::runtime_error("Schluss."); }, "Schluss."},
                    ErrorCase{"an empty message stays empty", [] { throw std::runtime_error(""); }, ""},
                    ErrorCase{"the write error names the file", [] { throw IniWriteError("/x/PC.ini"); },
                              "In /x/PC.ini kann nicht geschrieben werden."},
                    ErrorCase{"something not an exception is still shown", [] { throw 42; }, "Unbekannter Fehler."}),
    [](const auto& info) { return RowName(info.param.rule); });

} // namespace
