// Loading config.ini into the tree: what is shown, in which order, with which records.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "library/node_letters.h"
#include "platform/text_file.h"
#include "support/core/table_helpers.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Takes lines as UTF-8 literals and passes each through Ansi, so that the tables can be written
// with plain umlauts.
std::string Library(const std::vector<const char*>& utf8Lines)
{
    std::vector<std::string> lines;
    for (const char* line : utf8Lines)
        lines.push_back(Ansi(line));
    return Crlf(lines);
}

TEST(LoadTree, ShowsNodesAndEntriesSortedWithTheirRecords)
{
    WindowFixture f(Library({
        "[A]",
        "Root=Zubehör",
        "0Titel=B",
        "0IP=1.1.1.1",
        "1Titel=a",
        "1ip=2.2.2.2",
        "1Hinweis=x=y=z", // other key case, "=" in a value
        "2Titel=C",
        "2GW=3.3.3.3",
        "3Titel=",             // an empty title shows as such
        "4Titel=hinter Lücke", // and hides nothing after it
        "5Titel=*",            // the missing marker ends the node
        "6Titel=nie",
        "[B]",
        "Root=",
        "0Titel=Nur Titel", // an empty root is a node
        "[C]",
        "Root=Arbeit",
        "1Titel=ohne Eintrag 0", // no entry 0: no children
        "[d]",
        "ROOT=Ärger",
        "0TITEL=Eins",
        "0dns=9.9.9.9",
        "0Subnet=255.0.0.0",
        "[E]",
        "Root=Arbeit",
        "0Titel=Zweite", // equal titles: both, in file order
        "[F]",
        "Root=*", // "*" is no node and ends loading
        "[G]",
        "Root=Nie",
    }));
    f.show();

    EXPECT_EQ(TreeRows(*f.window.tree), (Rows{
                                            " [|||||B|]",
                                            "  Nur Titel [|||||B|0]",
                                            "Arbeit [|||||C|]",
                                            "Arbeit [|||||E|]",
                                            "  Zweite [|||||E|0]",
                                            "Ärger [|||||D|]",
                                            "  Eins [||255.0.0.0||9.9.9.9|D|0]",
                                            "Zubehör [|||||A|]",
                                            "  (ohne Titel) [|||||A|3]",
                                            "  a [2.2.2.2|||x=y=z||A|1]",
                                            "  B [1.1.1.1|||||A|0]",
                                            "  C [|3.3.3.3||||A|2]",
                                            "  hinter Lücke [|||||A|4]",
                                        }));
    // Walks the whole tree: an item with children must be expanded after loading, while one
    // without children has nothing to expand.
    for (QTreeWidgetItemIterator it(f.window.tree); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << (*it)->text(0).toStdString();
}

struct LetterCase {
    const char* rule;
    // With -1 the loop adds no node at all, which leaves position 0 free.
    int lastLetter;  // nodes at letters 0 .. lastLetter
    int extraLetter; // one more node behind a gap, or -1
    // The expected number of top-level items, which is smaller than the number of sections when a
    // gap hides some.
    int shown;
};

class NodeLetters : public testing::TestWithParam<LetterCase> {};

// Writes a library with nodes at consecutive positions, if wanted one more behind a gap, and
// counts the top-level items after loading.
TEST_P(NodeLetters, LoadingStopsAtTheFirstLetterWithoutANode)
{
    std::vector<std::string> lines;
    auto addNode = [&lines](int position) {
        lines.push_back("[" + NodeLetter(position) + "]");
        lines.push_back("Root=Knoten " + std::to_string(100 + position));
    };
    for (int position = 0; position <= GetParam().lastLetter; ++position)
        addNode(position);
    if (GetParam().extraLetter >= 0)
        addNode(GetParam().extraLetter);
    if (GetParam().lastLetter >= 0) {
        // Section names ignore case, so this repeats the first section. Its root must neither
        // replace the first one nor appear as a further node.
        lines.push_back("[a]"); // the same section as "A": no second node
        lines.push_back("Root=Doppelt");
    }
    WindowFixture f(Crlf(lines));
    f.show();
    EXPECT_EQ(f.window.tree->topLevelItemCount(), GetParam().shown);
    EXPECT_EQ(FindItem(*f.window.tree, QStringLiteral("Doppelt")), nullptr);
}

// The count is lastLetter + 1, since positions start at 0: 30 gives 31 nodes. In the third row
// positions 0 to 27 give 28 nodes, 28 is free and the node at 29 is no longer reached. In the last
// row position 0 is free, so loading ends at once.
INSTANTIATE_TEST_SUITE_P(Table, NodeLetters,
                         testing::Values(LetterCase{"all 31 letters are read", 30, -1, 31},
                                         LetterCase{"letters past Z are read", 28, -1, 29},
                                         LetterCase{"a gap at the circumflex hides the nodes behind it", 27, 29, 28},
                                         LetterCase{"a section B without A gives an empty tree", -1, 1, 0}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(LoadTree, WithoutConfigIniTheTreeIsEmptyAndNoFileIsCreated)
{
    WindowFixture f(std::nullopt);
    f.show();
    EXPECT_EQ(f.window.tree->topLevelItemCount(), 0);
    EXPECT_EQ(f.window.Status->panelText(1), QString());
    EXPECT_FALSE(FileExists(f.window.ConfigIniPath));
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Records the text of status panel 1 whenever the panel paints.
class PaintedTexts : public QObject {
public:
    // Watches the panel without owning it. Qt drops the filter by itself when this object is
    // destroyed.
    explicit PaintedTexts(QLabel* panel) : m_panel(panel) { panel->installEventFilter(this); }
    std::vector<QString> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the label handles the event, so this is the text about to be
        // painted.
        if (watched == m_panel && event->type() == QEvent::Paint)
            texts.push_back(m_panel->text());
        // Lets the event pass on to the label, which would otherwise not be painted.
        return false;
    }

private:
    QLabel* m_panel;
};

TEST(LoadTree, ShowsItsProgressTextWhileLoadingAndClearsItAfterwards)
{
    WindowFixture f(Library({"[A]", "Root=Labor", "0Titel=Platz"}));
    f.show();
    // Attached after the window is shown, so the paints of the first display are not recorded.
    PaintedTexts painted(f.window.Status->panel(1));
    f.window.LoadTree(); // no events are handled inside: every paint seen is an immediate repaint
    // Setting a label's text alone only schedules a paint for later. Two recorded paints therefore
    // show that both the text and its removal reach the screen during loading.
    EXPECT_EQ(painted.texts, (std::vector<QString>{QStringLiteral("IP-Konfigurationen werden gelesen..."), QString()}));
    EXPECT_EQ(f.window.Status->panelText(1), QString());
}

// A reload replaces the items but neither selects one nor touches what the editor panel holds, so
// typed text is not lost.
TEST(LoadTree, SelectsNothingAndLeavesTheCurrentItemAndTheFields)
{
    WindowFixture f(Library({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1", "1Titel=Platz 2", "1IP=10.0.0.2"}));
    f.show();
    ClickItem(*f.window.tree, FindItem(*f.window.tree, QStringLiteral("Platz 2")));
    QTest::keyClicks(f.window.ip, QStringLiteral("9"));
    WriteFileBytes(f.window.ConfigIniPath, Library({"[A]", "Root=Neu", "0Titel=Anders"}));

    f.window.LoadTree();

    EXPECT_EQ(TreeRows(*f.window.tree), (Rows{"Neu [|||||A|]", "  Anders [|||||A|0]"}));
    EXPECT_EQ(f.window.tree->selectedItem(), nullptr);
    // The current item still names entry 1 of section A, though the new file has only entry 0
    // there. After a reload it must not be taken as proof that such an entry exists.
    EXPECT_EQ(f.window.Current.CurTitle(), "Platz 2");
    EXPECT_EQ(f.window.Current.CurSection(), "A");
    EXPECT_EQ(f.window.Current.CurEntry(), "1");
    EXPECT_EQ(f.window.ip->text(), QStringLiteral("10.0.0.29"));
}

} // namespace
