// The main window's layout at 96 dpi: places, sizes, resizing, keyboard order.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/gui/window_fixture.h"

namespace {

// A widget's rectangle in the window's client area, which starts below the menu bar.
QRect ClientRect(const TFMain& window, const QWidget* widget)
{
    // mapTo() counts from the window's top left corner, which includes the menu bar. Taking off
    // the bar's height puts the toolbar at y 0, whatever height the style gives the menu.
    const QPoint topLeft = widget->mapTo(&window, QPoint(0, 0)) - QPoint(0, window.MainMenu1->height());
    return QRect(topLeft, widget->size());
}

// Rectangles are compared as text such as "0,24 246x469", so a failure prints readable numbers.
std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

struct Place {
    const char* name;
    const QWidget* widget;
    QRect expected;
    // When set, this must be an ancestor of the widget, as mapTo() requires.
    const QWidget* relativeTo; // nullptr: the client area
};

void ExpectPlaces(const TFMain& w, const std::vector<Place>& places)
{
    for (const Place& p : places) {
        const QRect actual = p.relativeTo ? QRect(p.widget->mapTo(p.relativeTo, QPoint(0, 0)), p.widget->size())
                                          : ClientRect(w, p.widget);
        // An EXPECT, so one run reports all misplaced widgets of the table and not just the first.
        EXPECT_EQ(Text(actual), Text(p.expected)) << p.name;
    }
}

class Layout : public testing::Test {
protected:
    Layout() : f(std::nullopt) { f.show(); } // no adapters: the adapter group is 35 high
    WindowFixture f;
};

TEST_F(Layout, ClientAreaHoldsToolbarColumnsAndStatusBar)
{
    const TFMain& w = f.window;
    EXPECT_EQ(w.width(), 486);
    // The height is the sum of toolbar, middle part and status bar: 24 + 469 + 19 = 512.
    EXPECT_EQ(w.height() - w.MainMenu1->height(), 512);
    // Panel1 and tree end at 246 + 230 = 476, which leaves an empty strip of 10 at the right of
    // the 486 wide window. Within Panel1 the three boxes are stacked without gaps: 35 + 135 + 299
    // = 469.
    ExpectPlaces(w, {
                        {"ToolBar1", w.ToolBar1, QRect(0, 0, 486, 24), nullptr},
                        {"Panel1", w.Panel1, QRect(0, 24, 246, 469), nullptr},
                        {"tree", w.tree, QRect(246, 24, 230, 469), nullptr},
                        {"Status", w.Status, QRect(0, 493, 486, 19), nullptr},
                        {"Adapter", w.Adapter, QRect(0, 0, 246, 35), w.Panel1},
                        {"IPbox", w.IPbox, QRect(0, 35, 246, 135), w.Panel1},
                        {"GroupBox1", w.GroupBox1, QRect(0, 170, 246, 299), w.Panel1},
                    });
    EXPECT_TRUE(w.GroupBox1->rect().contains(w.Protokoll->geometry()));
    // Up to 30 pixels are left for the group's title and margins, since these vary with style and
    // font.
    EXPECT_GT(w.Protokoll->height(), w.GroupBox1->height() - 30) << "the log fills its box";
}

TEST_F(Layout, EditorPanelPlacesItsControls)
{
    const TFMain& w = f.window;
    const QWidget* box = w.IPbox;
    // The four fields follow each other every 23 pixels, 21 for the field and 2 for the gap: 35,
    // 58, 81, 104. Their labels below sit 3 pixels lower, at 38, 61, 84 and 107. A change to one
    // row has to be made in both tables.
    ExpectPlaces(w, {
                        {"Hinweis", w.Hinweis, QRect(10, 15, 216, 13), box},
                        {"setHinweis", w.setHinweis, QRect(225, 15, 15, 15), box},
                        {"ip", w.ip, QRect(95, 35, 100, 21), box},
                        {"subnet", w.subnet, QRect(95, 58, 100, 21), box},
                        {"gw", w.gw, QRect(95, 81, 100, 21), box},
                        {"DNS", w.DNS, QRect(95, 104, 100, 21), box},
                    });
    const std::vector<std::pair<QLabel*, int>> labels{{w.Label1, 38}, {w.Label2, 61}, {w.Label3, 84}, {w.Label4, 107}};
    for (const auto& [label, top] : labels) {
        EXPECT_EQ(label->pos(), QPoint(25, top)) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), 95) << label->text().toStdString() << " runs under its field";
    }
    EXPECT_EQ(w.Label1->text(), QStringLiteral("IP-Adresse"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Subnet-Mask"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Gateway"));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("DNS-Server"));
    EXPECT_EQ(w.Adapter->title(), QStringLiteral("Netzwerk-Adapter"));
    EXPECT_EQ(w.GroupBox1->title(), QStringLiteral("Protokollierung"));
    EXPECT_TRUE(w.Protokoll->isReadOnly());
    EXPECT_EQ(w.Protokoll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.Protokoll->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(Layout, StatusBarHasAFixedNoticeAndAProgressPanel)
{
    const TFMain& w = f.window;
    EXPECT_EQ(w.Status->panel(0)->width(), 115);
    EXPECT_FALSE(w.Status->panelText(0).isEmpty());
    EXPECT_EQ(w.Status->panelText(1), QString());
    // The first panel takes 115 of 486 pixels and leaves about 371, so the limit of 300 allows for
    // borders and spacing.
    EXPECT_GT(w.Status->panel(1)->width(), 300) << "panel 1 fills the rest";
}

TEST_F(Layout, ResizingGrowsOnlyTheLogAndTheEmptyStrip)
{
    TFMain& w = f.window;
    w.resize(w.width() + 100, w.height() + 80);
    // The new size reaches the child widgets through events, so the places can be compared only
    // after the status bar has followed to 486 + 100 = 586.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Status->width() == 586; }, 2000));
    // The 80 extra pixels of height go to GroupBox1, 299 to 379, while Adapter and IPbox keep
    // theirs. The 100 extra pixels of width go to no column: Panel1 and tree stay at 246 and 230,
    // and the strip beside them grows from 10 to 110.
    ExpectPlaces(w, {
                        {"ToolBar1", w.ToolBar1, QRect(0, 0, 586, 24), nullptr},
                        {"Panel1", w.Panel1, QRect(0, 24, 246, 549), nullptr},
                        {"tree", w.tree, QRect(246, 24, 230, 549), nullptr},
                        {"Status", w.Status, QRect(0, 573, 586, 19), nullptr},
                        {"Adapter", w.Adapter, QRect(0, 0, 246, 35), w.Panel1},
                        {"IPbox", w.IPbox, QRect(0, 35, 246, 135), w.Panel1},
                        {"GroupBox1", w.GroupBox1, QRect(0, 170, 246, 379), w.Panel1},
                    });
}

TEST_F(Layout, WindowCannotBeMaximised)
{
    const Qt::WindowFlags flags = f.window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Tavolin"));
}

TEST(LayoutAdapters, TheBoxesMoveWithTheAdapterGroupsHeightAndTabGoesRound)
{
    // The first argument is the library, absent here; the second is the INI text that supplies two
    // adapters and the preselected one.
    WindowFixture f(std::nullopt, Crlf({"[Adapter1]", "Beschreibung=Karte 1", "[Adapter2]", "Beschreibung=Karte 2",
                                        "[Optionen]", "Standardadapter=1"}));
    f.show();
    TFMain& w = f.window;
    // Two adapters need 65 pixels where an empty group has 35. IPbox has to start exactly there,
    // and the log box takes up the difference at the bottom.
    EXPECT_EQ(w.Adapter->height(), 65);
    EXPECT_EQ(w.IPbox->y(), 65);
    // QRect::bottom() is y + height - 1, so equality with height() - 1 means that the box ends
    // flush with the panel.
    EXPECT_EQ(w.GroupBox1->geometry().bottom(), w.Panel1->height() - 1);

    // The expected order counts from the tree, so the walk makes no sense if the focus starts
    // elsewhere.
    ASSERT_TRUE(w.tree->hasFocus()) << "the tree has the focus at start";
    std::vector<const QWidget*> order;
    // Seven presses: six stops on the way and the seventh back to the tree. The adapter group
    // counts as one stop, its preselected button 1, although it holds two.
    for (int i = 0; i < 7; ++i) {
        // The focus widget is asked anew for each press, because the key has to go to the widget
        // that the previous Tab reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order,
              (std::vector<const QWidget*>{w.Adapter->button(1), w.ip, w.subnet, w.gw, w.DNS, w.Protokoll, w.tree}));
}

TEST(LayoutAdapters, ThirtyAdaptersScrollAndTheWindowFitsA1024x768ScreenWithFiveLogLines)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= 30; ++n) {
        lines.push_back("[Adapter" + std::to_string(n) + "]");
        lines.push_back("Beschreibung=Netzwerkkarte " + std::to_string(n));
    }
    lines.push_back("[Optionen]");
    lines.push_back("Standardadapter=29");
    WindowFixture f(std::nullopt, Crlf(lines));
    f.show();
    TFMain& w = f.window;
    ASSERT_EQ(w.Adapter->count(), 30);

    // A title bar and a frame of 30 pixels together leave a 768-pixel screen 738.
    EXPECT_LE(w.frameGeometry().height(), 738) << "window " << Text(w.geometry());
    // The minimum counts as well: a window whose layout demanded more than 738 pixels could not be
    // made to fit by the user either.
    EXPECT_LE(w.minimumSizeHint().height(), 738);
    // The viewport is measured because it leaves out the log's frame; what remains must hold five
    // full text lines.
    EXPECT_GE(w.Protokoll->viewport()->height(), 5 * w.Protokoll->fontMetrics().lineSpacing());
    EXPECT_EQ(w.GroupBox1->geometry().bottom(), w.Panel1->height() - 1) << "the log ends at the status bar";

    // The chosen item is scrolled into view; every item keeps room for its text.
    const QRadioButton* chosen = w.Adapter->button(29);
    ASSERT_TRUE(chosen->isChecked());
    const QRect inGroup(chosen->mapTo(w.Adapter, QPoint(0, 0)), chosen->size());
    // The button's rectangle is taken in the group's coordinates, so lying inside rect() means
    // that it is fully visible and not scrolled off or cut at an edge.
    EXPECT_TRUE(w.Adapter->rect().contains(inGroup)) << Text(inGroup);
    // Guards against fitting 30 buttons by squeezing them: none of the height checks above would
    // notice flattened items.
    EXPECT_GE(chosen->height(), chosen->fontMetrics().height());
}

} // namespace
