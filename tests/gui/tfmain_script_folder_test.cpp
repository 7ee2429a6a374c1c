// The window with the script folder's guards: another instance's run, and a
// discovery that finds more adapters than the program uses.
#include <QAction>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/radio_group.h"
#include "platform/ini/ini_file.h"
#include "scripts/script_arguments.h"
#include "support/core/lock_in_other_process.h"
#include "support/gui/window_fixture.h"

namespace {

// Checks how the window copes with a script folder locked by another process and with a discovery
// that lists many adapters. A command waits for the lock while events are still served, then
// either reports the other instance or runs its script once the lock is free. These tests supply
// an adapter file so that the first show needs no discovery; the last test leaves it out to get
// one.
std::string AdapterIni()
{
    return Crlf({"[Adapter1]", "Beschreibung=eth0", "MAC=00-11-22-33-44-55"});
}

TEST(ScriptFolderInUse, TheCommandWaitsRepaintingThenSaysAnotherInstanceRunsAScript)
{
    WindowFixture w(std::nullopt, AdapterIni());
    w.writeScript("getipconfig.vbs");
    w.show();
    // Keeps the wait short but longer than the 50 ms of the timer below, which must fire within
    // it.
    w.session->lockBoundMs = 300;
    LockHeldElsewhere other(w.folder.path(kFolderLockFile));
    ASSERT_TRUE(other.Taken());
    w.folder.write("ok", ""); // the other instance's marker stays its own
    bool painted = false;
    QTimer::singleShot(50, [&] { painted = true; });

    w.window.ipconfig->trigger();

    EXPECT_TRUE(painted) << "the window was not served while it waited";
    ASSERT_EQ(w.dialogs.errors().size(), 1u);
    EXPECT_TRUE(w.dialogs.errors()[0].contains(QStringLiteral("Eine andere Instanz des Programms")))
        << w.dialogs.errors()[0].toStdString();
    EXPECT_TRUE(w.runs().isEmpty());
    EXPECT_TRUE(w.folder.exists("ok"));
}

TEST(ScriptFolderInUse, TheCommandRunsOnceTheOtherInstanceIsDone)
{
    WindowFixture w(std::nullopt, AdapterIni());
    w.writeScript("getipconfig.vbs");
    w.show();
    LockHeldElsewhere other(w.folder.path(kFolderLockFile));
    // Can only fire while the command waits, since trigger() blocks the test until the command is
    // done.
    QTimer::singleShot(100, [&] { other.Release(); });

    w.window.ipconfig->trigger();

    EXPECT_TRUE(w.dialogs.errors().empty());
    EXPECT_EQ(w.runs(), QStringList{QStringLiteral("getipconfig.vbs")});
}

class DiscoveryBeyondThirty : public ::testing::TestWithParam<int> {};

TEST_P(DiscoveryBeyondThirty, ShowsTheFirstThirtyAndStoresThemAll)
{
    const int adapters = GetParam();
    WindowFixture w(std::nullopt, std::nullopt);
    w.writeScript("adapter.vbs", "i=1; while [ $i -le " + std::to_string(adapters) +
                                     " ]; do printf 'eth%s\\r\\n00-00-00-00-00-%s\\r\\n' $i $i; i=$((i + 1)); done > "
                                     "\"$2$3\"\n");

    w.show();

    EXPECT_EQ(w.window.Adapter->count(), std::min(adapters, 30));
    IniFile file(w.window.PCIniPath);
    // Reads the last section: with 31 adapters the window shows 30, yet [Adapter31] must hold
    // "eth31". A missing section would give the default "*".
    EXPECT_EQ(file.ReadString("Adapter" + std::to_string(adapters), "Beschreibung", "*"),
              "eth" + std::to_string(adapters));
}

INSTANTIATE_TEST_SUITE_P(Lists, DiscoveryBeyondThirty, ::testing::Values(30, 31, 45));

} // namespace
