// The editor panel: what a click into the tree shows, the apply button following the
// IP field, and leaving the IP field.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/core/table_helpers.h"

#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

// Labor (A): entries "Platz 1" (full) and "Platz 2" (no IP); Werkstatt (B): no entries.
std::string TwoNodes()
{
    // "Platz 2" has neither IP, gateway, DNS nor note, so showing it after "Platz 1" reveals
    // whether missing keys really empty the fields.
    return Crlf({
        "[A]",
        "Root=Labor",
        "0Titel=Platz 1",
        "0IP=10.0.0.1",
        "0GW=10.0.0.254",
        "0Subnet=255.255.255.0",
        "0DNS=10.0.0.53",
        Ansi("0Hinweis=Tür links"),
        "1Titel=Platz 2",
        "1Subnet=255.0.0.0",
        "[B]",
        "Root=Werkstatt",
    });
}

// A snapshot of everything a click can change: the field texts, the caption of the group box and
// the current section, entry and title. Comparing it whole also catches a change in a field the
// test was not aimed at.
struct Panel {
    QString ip, gw, subnet, dns, note, caption;
    std::string section, entry, title;
    bool operator==(const Panel&) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it in failure messages, so it must
// stay in the same namespace as Panel.
void PrintTo(const Panel& p, std::ostream* out)
{
    *out << "{ip=" << p.ip.toStdString() << " gw=" << p.gw.toStdString() << " subnet=" << p.subnet.toStdString()
         << " dns=" << p.dns.toStdString() << " note=" << p.note.toStdString() << " caption=" << p.caption.toStdString()
         << " section=" << p.section << " entry=" << p.entry << " title=" << p.title << "}";
}

// The values are matched to the members by position. Most neighbours have the same type, so a
// swapped pair would still compile and compare the wrong fields.
Panel PanelOf(const TFMain& w)
{
    return {w.ip->text(),     w.gw->text(),           w.subnet->text(),     w.DNS->text(),       w.Hinweis->text(),
            w.IPbox->title(), w.Current.CurSection(), w.Current.CurEntry(), w.Current.CurTitle()};
}

// What the window shows for entry 0 of section A. The entry number is the digit in front of its
// keys, as in "0Titel", and the caption carries the title in brackets.
const Panel Platz1{QStringLiteral("10.0.0.1"),
                   QStringLiteral("10.0.0.254"),
                   QStringLiteral("255.255.255.0"),
                   QStringLiteral("10.0.0.53"),
                   QStringLiteral("Tür links"),
                   QStringLiteral("IP-Konfiguration (Platz 1)"),
                   "A",
                   "0",
                   "Platz 1"};

// Builds and shows a window on the two-node library for each test, so "Platz 1" is already
// selected and displayed when a test body begins.
class EditorPanel : public testing::Test {
protected:
    EditorPanel() : f(TwoNodes()) { f.show(); }
    // Looks the item up by title on each call, so no test keeps an item pointer of its own.
    QTreeWidgetItem* item(const char* text) { return FindItem(*f.window.tree, QString::fromUtf8(text)); }
    WindowFixture f;
};

// In display order "Labor" is 0, "Platz 1" is 1, "Platz 2" is 2 and "Werkstatt" is 3, so index 1
// is the first entry of the first node.
TEST_F(EditorPanel, StartShowsTheItemAtDisplayIndexOne)
{
    EXPECT_EQ(f.window.tree->selectedItem(), item("Platz 1"));
    EXPECT_EQ(PanelOf(f.window), Platz1);
    EXPECT_TRUE(f.window.tree->hasFocus());
}

TEST_F(EditorPanel, ClickingAnEntryShowsItsRecord)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    EXPECT_EQ(PanelOf(f.window), (Panel{{},
                                        {},
                                        QStringLiteral("255.0.0.0"),
                                        {},
                                        {},
                                        QStringLiteral("IP-Konfiguration (Platz 2)"),
                                        "A",
                                        "1",
                                        "Platz 2"}));
    EXPECT_FALSE(f.window.setIP->isEnabled()) << "the entry has no IP";
    EXPECT_TRUE(f.window.IPnderungdurchfhren1->isEnabled()) << "the menu command is never disabled";
}

// An empty entry number next to a filled section is what tells a node from an entry in the current
// item.
TEST_F(EditorPanel, ClickingANodeEmptiesTheFieldsAndNamesTheNode)
{
    ClickItem(*f.window.tree, item("Werkstatt"));
    EXPECT_EQ(PanelOf(f.window),
              (Panel{{}, {}, {}, {}, {}, QStringLiteral("IP-Konfiguration (Werkstatt)"), "B", "", "Werkstatt"}));
    EXPECT_FALSE(f.window.setIP->isEnabled());
}

// The selection does not change here, so it is the click itself that has to load the record again
// and drop the typed "99".
TEST_F(EditorPanel, ClickingTheShownItemDiscardsTyping)
{
    QTest::keyClicks(f.window.gw, QStringLiteral("99"));
    ClickItem(*f.window.tree, item("Platz 1"));
    EXPECT_EQ(PanelOf(f.window), Platz1);
}

// A click beside the items keeps the selection and reloads its record, so the typed "7" is gone
// afterwards.
TEST_F(EditorPanel, ClickOnEmptySpaceShowsTheSelectedItemAgain)
{
    QTest::keyClicks(f.window.ip, QStringLiteral("7"));
    ClickEmptySpace(*f.window.tree);
    EXPECT_EQ(f.window.tree->selectedItem(), item("Platz 1"));
    EXPECT_EQ(PanelOf(f.window), Platz1);
}

// The button belongs to "Labor" while "Werkstatt" is selected. The click folds the one and shows
// the other again, without moving the selection.
TEST_F(EditorPanel, ClickOnAnExpandButtonShowsTheSelectedItem)
{
    ClickItem(*f.window.tree, item("Werkstatt"));
    QTest::keyClicks(f.window.ip, QStringLiteral("7"));
    ClickExpander(*f.window.tree, item("Labor"));
    EXPECT_FALSE(item("Labor")->isExpanded());
    EXPECT_EQ(PanelOf(f.window),
              (Panel{{}, {}, {}, {}, {}, QStringLiteral("IP-Konfiguration (Werkstatt)"), "B", "", "Werkstatt"}));
}

// "Platz 1" is selected at the start and would be hidden by the collapse, so the selection moves
// up to its node and the panel must follow it.
TEST_F(EditorPanel, CollapsingTheNodeOfTheSelectedEntrySelectsAndShowsTheNode)
{
    ClickExpander(*f.window.tree, item("Labor"));
    EXPECT_FALSE(item("Labor")->isExpanded());
    EXPECT_EQ(f.window.tree->selectedItem(), item("Labor"));
    EXPECT_EQ(PanelOf(f.window),
              (Panel{{}, {}, {}, {}, {}, QStringLiteral("IP-Konfiguration (Labor)"), "A", "", "Labor"}));
}

// Two steps down lead from "Platz 1" over "Platz 2" to "Werkstatt". The selection moves but the
// panel stays, so the selected item and the displayed one can differ.
TEST_F(EditorPanel, KeyboardNavigationDoesNotChangeThePanel)
{
    f.window.tree->setFocus();
    QTest::keyClick(f.window.tree, Qt::Key_Down);
    QTest::keyClick(f.window.tree, Qt::Key_Down);
    EXPECT_EQ(f.window.tree->selectedItem(), item("Werkstatt"));
    EXPECT_EQ(PanelOf(f.window), Platz1);
}

TEST(EditorPanelEmpty, ClickIntoAnEmptyTreeChangesNothing)
{
    WindowFixture f(std::nullopt);
    f.show();
    // The texts a window has before any record is shown. DNS and note are not empty, unlike after
    // a click on a node.
    const Panel designed{
        {}, {}, {}, QStringLiteral("192.168.0.1"), QStringLiteral("..."), QStringLiteral("IP-Konfiguration"),
        "", "", ""};
    EXPECT_EQ(PanelOf(f.window), designed);
    // With no item to show, the click has nothing to load, so the typed address must survive it.
    QTest::keyClicks(f.window.ip, QStringLiteral("10.1.1.1"));
    ClickEmptySpace(*f.window.tree);
    Panel typed = designed;
    typed.ip = QStringLiteral("10.1.1.1");
    EXPECT_EQ(PanelOf(f.window), typed);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// The only node has display index 0. The start looks for index 1, finds nothing and leaves both
// the selection and the caption as they were.
TEST(EditorPanelStart, OneNodeWithoutEntriesIsShownButNotSelected)
{
    WindowFixture f(Crlf({"[A]", "Root=Allein"}));
    f.show();
    EXPECT_EQ(f.window.tree->topLevelItemCount(), 1);
    EXPECT_EQ(f.window.tree->selectedItem(), nullptr);
    EXPECT_EQ(f.window.IPbox->title(), QStringLiteral("IP-Konfiguration"));
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Sorting puts "Aquarium" at index 0, and as it has no entries, index 1 is the node "Zoo" and not
// its entry "Gehege". That is why a node is displayed at the start here.
TEST(EditorPanelStart, FirstNodeWithoutEntriesSelectsTheSecondNode)
{
    WindowFixture f(Crlf({"[A]", "Root=Zoo", "0Titel=Gehege", "0IP=1.2.3.4", "[B]", "Root=Aquarium"}));
    f.show();
    EXPECT_EQ(f.window.tree->selectedItem()->text(0), QStringLiteral("Zoo"));
    EXPECT_EQ(PanelOf(f.window), (Panel{{}, {}, {}, {}, {}, QStringLiteral("IP-Konfiguration (Zoo)"), "A", "", "Zoo"}));
}

// ---- the apply button follows the IP field ----

TEST_F(EditorPanel, ApplyButtonFollowsRealChangesOfTheIpText)
{
    ClickItem(*f.window.tree, item("Platz 2"));
    ASSERT_FALSE(f.window.setIP->isEnabled());
    // Sets the button against the rule by hand, so that any change event in the next step would
    // show by disabling it again.
    f.window.setIP->setEnabled(true);
    f.window.ip->setText(QString()); // the same text: no change event
    EXPECT_TRUE(f.window.setIP->isEnabled());

    // The field goes from empty to "1" and back to empty; the second change is the one that
    // disables the button.
    QTest::keyClicks(f.window.ip, QStringLiteral("1"));
    EXPECT_TRUE(f.window.setIP->isEnabled());
    QTest::keyClick(f.window.ip, Qt::Key_Backspace);
    EXPECT_FALSE(f.window.setIP->isEnabled());
}

// The IP field is empty at this point, yet the button is enabled: its state is adjusted by later
// changes of the text, not by the initial one.
TEST(ApplyButton, IsEnabledWhenTheWindowOpens)
{
    WindowFixture f(std::nullopt);
    f.show();
    EXPECT_TRUE(f.window.setIP->isEnabled());
}

// ---- leaving the IP field ----

struct ExitCase {
    // Also the source of the test name, through RowName, so each row needs a text of its own.
    const char* rule;
    const char* ip;
    const char* subnetBefore;
    const char* subnetAfter;
    const char* gwAfter; // the gateway field holds "alt" before
};

class IpExit : public testing::TestWithParam<ExitCase> {};

// Fills the three fields, leaves the IP field with Tab and compares mask and gateway. The gateway
// starts as "alt", so an untouched field can be told from an emptied one.
TEST_P(IpExit, FillsMaskAndGatewayStart)
{
    WindowFixture f(std::nullopt);
    f.show();
    f.window.ip->setText(QString::fromUtf8(GetParam().ip));
    f.window.subnet->setText(QString::fromUtf8(GetParam().subnetBefore));
    f.window.gw->setText(QStringLiteral("alt"));
    f.window.ip->setFocus();
    QTest::keyClick(f.window.ip, Qt::Key_Tab);
    // Confirms that Tab really moved the focus; without that the comparisons would say nothing
    // about leaving the field.
    ASSERT_TRUE(f.window.subnet->hasFocus());
    EXPECT_EQ(f.window.subnet->text(), QString::fromUtf8(GetParam().subnetAfter));
    EXPECT_EQ(f.window.gw->text(), QString::fromUtf8(GetParam().gwAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpExit,
    testing::Values(ExitCase{"a dotted address gives the gateway up to its last dot", "192.168.10.21", "",
                             "255.255.255.0", "192.168.10."},
                    ExitCase{"a mask holding a blank changes nothing", "192.168.10.21", " ", " ", "alt"},
                    ExitCase{"a mask holding text changes nothing", "192.168.10.21", "255.0.0.0", "255.0.0.0", "alt"},
                    ExitCase{"an empty address empties the gateway", "", "", "255.255.255.0", ""},
                    ExitCase{"an address ending in a dot is copied whole", "10.1.", "", "255.255.255.0", "10.1."},
                    ExitCase{"no dot and 20 characters leave nothing", "abcdefghijabcdefghij", "", "255.255.255.0", ""},
                    ExitCase{"no dot and 25 characters leave the last 5", "abcdefghijabcdefghijVWXYZ", "",
                             "255.255.255.0", "VWXYZ"},
                    ExitCase{"23 characters behind the last dot leave the last 3", "1.abcdefghijabcdefghijXYZ", "",
                             "255.255.255.0", "1.XYZ"},
                    ExitCase{"umlauts count as one character each", "ä.äöüäöüäöüäöüäöüäöüäöXY", "", "255.255.255.0",
                             "ä.XY"}),
    [](const auto& info) { return RowName(info.param.rule); });

// How the focus leaves the IP field decides whether the exit event comes.
struct LeaveCase {
    const char* rule;
    // A plain function pointer, so the lambdas in the table cannot capture and work only on the
    // window passed to them.
    bool (*leave)(TFMain&); // false when the move could not be made
    bool exits;
};

class IpLeave : public testing::TestWithParam<LeaveCase> {};

// The mask field starts empty and the exit event fills it, so whether it is still empty afterwards
// tells if the event came.
TEST_P(IpLeave, OnlyAMoveToAnotherControlOfTheWindowRaisesTheExitEvent)
{
    WindowFixture f(std::nullopt);
    f.show();
    // A widget has the keyboard focus only while its window is active, so the window is activated
    // before the focus is awaited.
    f.window.activateWindow();
    f.window.ip->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window.ip->hasFocus(); }, 2000));
    f.window.ip->setText(QStringLiteral("10.0.0.5"));
    // Stops when the move failed. Otherwise the rows that expect no exit event would pass merely
    // because nothing happened.
    ASSERT_TRUE(GetParam().leave(f.window));
    EXPECT_EQ(f.window.subnet->text().isEmpty(), !GetParam().exits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpLeave,
    testing::Values(LeaveCase{"Tab",
                              [](TFMain& w) {
                                  QTest::keyClick(w.ip, Qt::Key_Tab);
                                  return w.subnet->hasFocus();
                              },
                              true},
                    LeaveCase{"Shift Tab",
                              [](TFMain& w) {
                                  // Which control comes before the IP field is left open; it is
                                  // enough that the focus has gone.
                                  QTest::keyClick(w.ip, Qt::Key_Backtab, Qt::ShiftModifier);
                                  return !w.ip->hasFocus();
                              },
                              true},
                    LeaveCase{"a click on another field",
                              [](TFMain& w) {
                                  QTest::mouseClick(w.gw, Qt::LeftButton, {}, w.gw->rect().center());
                                  return w.gw->hasFocus();
                              },
                              true},
                    LeaveCase{"a click on the log",
                              [](TFMain& w) {
                                  // Mouse events of a scroll area arrive at its viewport, while
                                  // the focus is held by the log itself.
                                  QWidget* log = w.Protokoll->viewport();
                                  QTest::mouseClick(log, Qt::LeftButton, {}, log->rect().center());
                                  return w.Protokoll->hasFocus();
                              },
                              true},
                    LeaveCase{"a toolbar button takes no focus",
                              [](TFMain& w) {
                                  // The press is where a button could take the focus. Releasing
                                  // outside keeps the button's command from running.
                                  QTest::mousePress(w.SaveEintrag, Qt::LeftButton);
                                  QTest::mouseRelease(w.SaveEintrag, Qt::LeftButton, {}, QPoint(-50, -50)); // no click
                                  return w.ip->hasFocus();
                              },
                              false},
                    LeaveCase{"a focus move by the program does not raise it",
                              [](TFMain& w) {
                                  // setFocus without an argument carries Qt::OtherFocusReason,
                                  // whereas Tab and a mouse click carry reasons of their own.
                                  w.subnet->setFocus();
                                  return w.subnet->hasFocus();
                              },
                              false},
                    LeaveCase{"the main menu does not raise it",
                              [](TFMain& w) {
                                  bool opened = false;
                                  // Fires when events are handled in the wait below, after the
                                  // menu has been opened, notes that it was visible and closes it
                                  // again.
                                  QTimer::singleShot(0, [&] {
                                      opened = w.Bearbeiten1->isVisible();
                                      w.Bearbeiten1->close();
                                  });
                                  w.MainMenu1->setActiveAction(w.Bearbeiten1->menuAction());
                                  // Both parts are needed: the menu is also invisible before it
                                  // opens, so only a menu seen open and then closed counts.
                                  return QTest::qWaitFor([&] { return opened && !w.Bearbeiten1->isVisible(); }, 1000);
                              },
                              false},
                    LeaveCase{"another window does not raise it",
                              [](TFMain&) {
                                  // Lives only inside this function, so the mask is checked after
                                  // this window has been active and is gone again.
                                  QWidget other;
                                  other.show();
                                  other.activateWindow();
                                  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000);
                              },
                              false}),
    [](const auto& info) { return RowName(info.param.rule); });

} // namespace
