// Start, first show and end of the main window.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text_file.h"
#include "support/core/failing_writes.h"
#include "support/core/table_helpers.h"
#include "support/gui/tree_helpers.h"
#include "support/gui/window_fixture.h"
#include "util/pc_name.h"

namespace {

// Drives the main window from construction through its first show to its end, and checks window
// state, recorded dialogs and the files on disk. A WindowFixture takes the text of config.ini and
// of the computer's adapter file, where std::nullopt leaves that file out; the first show then
// loads the adapters and the tree. Without an adapter file a discovery script has to run first,
// and its failure stops the later steps. Closing stores the chosen radio item as Standardadapter,
// while "&Beenden" and Alt+F4 end the program without storing.
std::string AdapterFile(int adapters, const char* chosen)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= adapters; ++n) {
        lines.push_back("[Adapter" + std::to_string(n) + "]");
        lines.push_back("Beschreibung=Netzwerkkarte " + std::to_string(n));
    }
    // A null choice leaves out the whole [Optionen] section. The sections count from 1, but the
    // choice is a radio index counting from 0: a click on item 0 is stored as "0".
    if (chosen) {
        lines.push_back("[Optionen]");
        lines.push_back(std::string("Standardadapter=") + chosen);
    }
    return Crlf(lines);
}

// One root with one entry, so a loaded tree has exactly one top-level item and a tree that was not
// loaded has none.
const std::string Library = Crlf({"[A]", "Root=Labor", "0Titel=Platz 1", "0IP=10.0.0.1"});

TEST(Start, PathsComeFromTheProgramFolderAndTheComputerName)
{
    WindowFixture f(std::nullopt);
    EXPECT_EQ(f.window.PCName, GetPCName());
    EXPECT_EQ(f.window.PCIniPath, f.folder.programFolder() + GetPCName() + ".ini");
    EXPECT_EQ(f.window.ConfigIniPath, f.folder.programFolder() + "config.ini");
    EXPECT_EQ(f.window.VbsPath, f.folder.programFolder() + "vbs/");
    EXPECT_FALSE(f.window.Shown);
    EXPECT_EQ(f.window.tree->topLevelItemCount(), 0);
}

TEST(Start, FirstShowWorkRunsOnceBeforeTheWindowIsVisible)
{
    WindowFixture f(Library);
    // Starts as true so that the test also fails if no row is ever inserted.
    bool visibleDuringLoad = true;
    // isVisible() alone would not do: Qt already sets it before it delivers the show event, so the
    // handler also asks whether the window is exposed.
    QObject::connect(f.window.tree->model(), &QAbstractItemModel::rowsInserted,
                     [&] { visibleDuringLoad = f.window.isVisible() && QTest::qWaitForWindowExposed(&f.window, 0); });
    f.show();
    EXPECT_TRUE(f.window.Shown);
    EXPECT_FALSE(visibleDuringLoad);
    ASSERT_EQ(f.window.tree->topLevelItemCount(), 1);

    // A different root title makes a second load visible: the tree would then show "Anders".
    WriteFileBytes(f.window.ConfigIniPath, Crlf({"[A]", "Root=Anders"}));
    f.window.hide();
    f.window.show();
    EXPECT_EQ(f.window.tree->topLevelItem(0)->text(0), QStringLiteral("Labor")) << "shown again: no reload";
}

TEST(Start, AFirstShowErrorIsShownAndTheWindowAppearsAnyway)
{
    // No adapter file and no discovery script: the discovery cannot start.
    WindowFixture f(Library, std::nullopt);
    f.show();
    EXPECT_TRUE(f.window.isVisible());
    // ASSERT, because the next lines index the first entry.
    ASSERT_EQ(f.dialogs.errors().size(), 1u);
    EXPECT_TRUE(f.dialogs.errors()[0].endsWith(QLatin1Char('.'))) << f.dialogs.errors()[0].toStdString();
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("tfmain_lifecycle_test"));
    EXPECT_EQ(f.window.tree->topLevelItemCount(), 0) << "the steps after the failing one do not run";
}

// ---- closing ----

struct CloseCase {
    // Also names the test, through RowName in the table below.
    const char* rule;
    int adapters;
    const char* chosen;  // Standardadapter in the file before, or nullptr
    int clickItem;       // radio item clicked before closing, or -1
    const char* written; // Standardadapter afterwards
};

class Close : public testing::TestWithParam<CloseCase> {};

TEST_P(Close, ThroughTheTitleBarStoresTheChosenAdapter)
{
    WindowFixture f(Library, AdapterFile(GetParam().adapters, GetParam().chosen));
    f.show();
    // The click goes near the left edge because a radio button reacts only on its indicator and
    // label; the centre of a wide button could miss both.
    if (GetParam().clickItem >= 0)
        QTest::mouseClick(f.window.Adapter->button(GetParam().clickItem), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(f.window.close());
    EXPECT_FALSE(f.window.isVisible());
    // The line break is part of the search, so that "Standardadapter=2" is not also found in
    // "Standardadapter=20".
    EXPECT_NE(FileBytes(f.window.PCIniPath).find(std::string("Standardadapter=") + GetParam().written + "\r\n"),
              std::string::npos)
        << FileBytes(f.window.PCIniPath);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Close,
                         testing::Values(CloseCase{"no adapter chosen writes minus 1", 0, nullptr, -1, "-1"},
                                         CloseCase{"the stored choice is written back", 3, "2", -1, "2"},
                                         CloseCase{"a clicked adapter is written", 3, "2", 0, "0"}),
                         [](const auto& info) { return RowName(info.param.rule); });

TEST(CloseFailing, AnUnwritableAdapterFileKeepsTheWindowOpenWithTheErrorShown)
{
    WindowFixture f(Library, AdapterFile(2, "0"));
    f.show();
    QTest::mouseClick(f.window.Adapter->button(1), Qt::LeftButton, {}, QPoint(8, 8));
    // Taken after the click: item 1 is chosen while the file still says 0, so a close that did
    // write would change these bytes.
    const std::string before = FileBytes(f.window.PCIniPath);
    ::chmod(f.window.PCIniPath.c_str(), 0444);
    {
        // Lives only in this block, so that writes fail during close() and not afterwards.
        FailingWrites failing; // root would replace the read-only file anyway
        EXPECT_FALSE(f.window.close());
    }
    EXPECT_TRUE(f.window.isVisible());
    ASSERT_EQ(f.dialogs.errors().size(), 1u);
    EXPECT_EQ(f.dialogs.errors()[0],
              QString::fromStdString("In " + f.window.PCIniPath + " kann nicht geschrieben werden."));
    EXPECT_EQ(FileBytes(f.window.PCIniPath), before);

    // The menu entry does not go through the storing, so the refused close cannot hold the program
    // open.
    f.window.Beenden1->trigger();
    EXPECT_EQ(f.endProgramCalls, 1) << "\"&Beenden\" still ends the program";
}

struct EndCase {
    // Used as the test name unchanged, so it may hold only letters, digits and underscores.
    const char* rule;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*end)(TFMain&);
};

class End : public testing::TestWithParam<EndCase> {};

TEST_P(End, EndsTheProgramWithoutStoringTheAdapter)
{
    WindowFixture f(Library, AdapterFile(2, "1"));
    f.show();
    QTest::mouseClick(f.window.Adapter->button(0), Qt::LeftButton, {}, QPoint(8, 8));
    // Makes sure the click took effect. With item 1 still chosen, an unchanged file would prove
    // nothing.
    ASSERT_EQ(f.window.Adapter->ItemIndex(), 0);
    const std::string before = FileBytes(f.window.PCIniPath);
    GetParam().end(f.window);
    EXPECT_EQ(f.endProgramCalls, 1);
    f.window.close(); // what the end of the program leaves behind: no close handling
    EXPECT_EQ(FileBytes(f.window.PCIniPath), before);
}

INSTANTIATE_TEST_SUITE_P(Table, End,
                         testing::Values(EndCase{"menu_Beenden", [](TFMain& w) { w.Beenden1->trigger(); }},
                                         EndCase{"Alt_F4_in_an_edit_field",
                                                 [](TFMain& w) {
                                                     // The key press goes to the field and not to the
                                                     // window, so the case covers Alt+F4 while an address
                                                     // is being edited.
                                                     w.ip->setFocus();
                                                     QTest::keyClick(w.ip, Qt::Key_F4, Qt::AltModifier);
                                                 }}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(EndLoop, BeendenStopsTheMessageLoopAndTitleBarCloseStoresFirst)
{
    WindowFixture f(Library, AdapterFile(1, "0"));
    // The fixture's own endProgram only counts calls; this test needs the one that really stops
    // the loop.
    f.window.endProgram = f.realEndProgram;
    f.show();
    const std::string before = FileBytes(f.window.PCIniPath);
    // A timer of 0 ms fires once exec() is running. Triggered directly here, the action would find
    // no loop to stop.
    QTimer::singleShot(0, f.window.Beenden1, &QAction::trigger);
    // The exit code 99 differs from the expected 0, so a loop that has to be stopped by this timer
    // fails the test instead of hanging it.
    QTimer::singleShot(3000, [] { QCoreApplication::exit(99); }); // bound: the loop did not end
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(FileBytes(f.window.PCIniPath), before);
}

// ---- the first-show work runs once per run ----

// What a window manager sends on minimise and restore, and a bare show event.
void Restore(TFMain& window)
{
    window.hide();
    window.showMinimized();
    window.showNormal();
    // Reaches the window without any change of visibility. sendEvent is synchronous, so the
    // handler has finished when Restore returns.
    QShowEvent show;
    QCoreApplication::sendEvent(&window, &show);
}

struct FirstShowCase {
    const char* rule;
    std::string discovery; // body of adapter.vbs
    bool failed;           // the first showing ends with an error
};

class FirstShowOnce : public testing::TestWithParam<FirstShowCase> {};

TEST_P(FirstShowOnce, RestoresDuringAndAfterItStartNothingAgain)
{
    WindowFixture w(std::nullopt, std::nullopt);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first show reads it.
    std::ofstream(w.window.ConfigIniPath, std::ios::binary) << Library;
    // The script sleeps 400 ms and the timer below fires after 100 ms, so the restore falls well
    // inside the wait. It can only fire there because the wait serves events.
    w.writeScript("adapter.vbs", "sleep 0.4\n" + GetParam().discovery);
    TFMain& window = w.window;
    int restoresDuringTheWait = 0;
    QTimer::singleShot(100, &window, [&] {
        Restore(window);
        ++restoresDuringTheWait;
    });

    w.show();
    ASSERT_EQ(restoresDuringTheWait, 1) << "the restore came while the discovery was waited for";
    Restore(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));

    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("adapter.vbs")});
    EXPECT_EQ(w.dialogs.errors().size(), GetParam().failed ? 1u : 0u);
    EXPECT_EQ(window.Adapter->count(), GetParam().failed ? 0 : 2) << "no adapter listed twice";
    EXPECT_EQ(window.tree->topLevelItemCount(), GetParam().failed ? 0 : 1)
        << "after a failure the later steps wait for the next start";
    // Shown stays false after a failure, so it does not tell that the work was already tried. The
    // single entry in runs() shows that the restores still started nothing.
    EXPECT_EQ(window.Shown, !GetParam().failed);
}

// The first script writes four lines, two for each adapter, which gives the count of 2. The second
// adds nothing to the sleep and so leaves no list, which is the error case.
INSTANTIATE_TEST_SUITE_P(Table, FirstShowOnce,
                         testing::Values(FirstShowCase{"discovery_that_finds_two_adapters",
                                                       "printf 'eth0\\r\\nm0\\r\\neth1\\r\\nm1\\r\\n' > \"$2$3\"\n",
                                                       false},
                                         FirstShowCase{"discovery_that_writes_only_its_marker", "", true}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(CloseWithoutAdapters, CreatesNoAdapterFileSoTheNextStartDiscoversAgain)
{
    WindowFixture w(std::nullopt, std::nullopt);
    w.writeScript("adapter.vbs"); // leaves no list: the discovery fails
    w.show();
    ASSERT_EQ(w.window.Adapter->count(), 0);
    EXPECT_TRUE(w.window.close());
    // With an adapter file present, closing without a choice writes -1 into it. Here there was
    // none, and creating one would keep the next start from running the discovery.
    EXPECT_FALSE(FileExists(w.window.PCIniPath));
    EXPECT_TRUE(w.dialogs.errors().size() == 1u) << "only the discovery's error";
}

} // namespace
