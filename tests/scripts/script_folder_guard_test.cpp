// The session's guards around a run: one instance at a time per script folder, and
// no script under root rights that another user could have changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scripts/script_arguments.h"
#include "scripts/script_error.h"
#include "scripts/script_session.h"
#include "support/core/fake_clock.h"
#include "support/core/lock_in_other_process.h"
#include "support/core/program_folder.h"

namespace {

// The fake clock while the session waits for the lock, the system's while a real
// script runs.
class SwitchedClock final : public Clock {
public:
    // The session is given one clock when it is built, so the change between fake and real time
    // happens behind that clock, in the pointer both calls go through.
    std::uint64_t NowMs() override { return current->NowMs(); }
    void SleepMs(std::uint32_t ms) override { current->SleepMs(ms); }
    // Borrowed, and null until SetUp sets it; both calls use it unchecked.
    Clock* current = nullptr;
};

class ScriptFolderGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        switched.current = &clock;
        // Measured on the fake clock, so a test that waits for the whole bound needs no real
        // seconds; the FolderBusy text quotes it as 3 seconds.
        session.lockBoundMs = 3000;
        // Leaves getipconfig.vbs.args when it runs, which is how the tests tell whether the script
        // started.
        folder.writeRecordingScript("getipconfig.vbs");
    }

    std::vector<std::string> readBack() const
    {
        return GetIpConfigScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0");
    }
    std::string lockPath() const { return folder.path(kFolderLockFile); }
    // The wait for the marker of a real script needs real time; the wait for the lock does not.
    void runReadBack()
    {
        switched.current = &SystemClock();
        session.Wait(folder.vbsPath(), 10000, [] {});
        switched.current = &clock;
    }

    FakeClock clock;
    SwitchedClock switched;
    // Declared after the clocks, so they are built before it and outlive it.
    ScriptSession session{SystemLauncher(), switched};
    ProgramFolder folder;
};

TEST_F(ScriptFolderGuard, AnotherInstancesRunIsWaitedForUpToTheBoundThenNothingStarts)
{
    LockHeldElsewhere other(lockPath());
    ASSERT_TRUE(other.Taken());
    folder.write("ok", ""); // the other instance's marker must stay
    int events = 0;
    const std::uint64_t start = clock.now;
    try {
        session.Start(folder.vbsPath(), readBack(), [&] { ++events; });
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::FolderBusy);
        EXPECT_EQ(std::string(error.what()),
                  "Eine andere Instanz des Programms (auf diesem oder einem anderen Rechner) führt gerade ein Skript "
                  "im Ordner \"" +
                      folder.vbsPath() +
                      "\" aus; nach 3 Sekunden Warten wurde kein Skript gestartet. Bitte später "
                      "noch einmal versuchen");
    }
    EXPECT_GE(clock.now - start, 3000u);
    EXPECT_GT(events, 0) << "the window was not repainted meanwhile";
    // A refused start must leave the folder as it was: deleting the marker would make the other
    // instance wait for it in vain.
    EXPECT_TRUE(folder.exists("ok"));
    EXPECT_FALSE(folder.exists("getipconfig.vbs.args"));
}

TEST_F(ScriptFolderGuard, ARunStartsOnceTheOtherInstanceIsDone)
{
    LockHeldElsewhere other(lockPath());
    int events = 0;
    session.Start(folder.vbsPath(), readBack(), [&] {
        // The lock is let go from inside the wait, at the third call. If Start did not go on
        // trying after that, it would end in a ScriptError at the bound instead of starting.
        if (++events == 3)
            other.Release();
    });
    runReadBack();
    EXPECT_TRUE(folder.exists("getipconfig.vbs.args"));
}

TEST_F(ScriptFolderGuard, ARunKeepsTheFolderUntilItsWaitEnds)
{
    session.Start(folder.vbsPath(), readBack());
    // Start has taken the lock and returned; the end of Wait gives it back, so the same attempt
    // succeeds below.
    EXPECT_EQ(TryLockElsewhere(lockPath()), FolderLock::Attempt::Busy);
    runReadBack();
    EXPECT_EQ(TryLockElsewhere(lockPath()), FolderLock::Attempt::Taken);
}

TEST_F(ScriptFolderGuard, AHoldKeepsTheFolderOverSeveralRunsAndTheReadingOfTheirOutput)
{
    {
        const ScriptFolderHold hold(folder.vbsPath(), {}, session);
        for (int run = 0; run < 2; ++run) {
            session.Start(folder.vbsPath(), readBack());
            runReadBack();
            // Without the hold the lock would be free here, as in the test above, and another
            // instance could overwrite the output before it is read.
            EXPECT_EQ(TryLockElsewhere(lockPath()), FolderLock::Attempt::Busy) << "after run " << run;
        }
        // The same session may take the folder again while it holds it; it must not be kept out by
        // its own lock.
        const ScriptFolderHold nested(folder.vbsPath(), {}, session);
    }
    EXPECT_EQ(TryLockElsewhere(lockPath()), FolderLock::Attempt::Taken);
}

TEST_F(ScriptFolderGuard, AScriptGivenUpAtTheBoundKeepsTheFolderWhileItRuns)
{
    switched.current = &SystemClock(); // the script really runs on
    folder.writeScript("setdhcp.vbs", "sleep 0.5\n: > \"$2ok\"\n");
    session.Start(folder.vbsPath(), SetDhcpScriptArguments(folder.vbsPath(), folder.vbsPath(), "eth0"));
    // The script sleeps 500 ms and the wait gives up after 50, so about 450 ms remain for the
    // check below to find the lock held.
    EXPECT_THROW(session.Wait(folder.vbsPath(), 50, [] {}), ScriptError);
    EXPECT_EQ(TryLockElsewhere(lockPath()), FolderLock::Attempt::Busy) << "its late marker would end another's wait";
}

TEST_F(ScriptFolderGuard, UnderRootAScriptOthersCouldChangeIsRefusedNamingIt)
{
    // Set by hand, so the check applies whichever user runs the test.
    session.rootRights = true;
    folder.write("tavolin", "");
    session.programFile = folder.programFolder() + "tavolin";
    chmod(folder.path("getipconfig.vbs").c_str(), 0777);
    try {
        session.Start(folder.vbsPath(), readBack());
        ADD_FAILURE() << "started";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::NotTrusted);
        // The text names the script first and then the path that is to blame; here both are the
        // script, as its own mode is 0777.
        EXPECT_EQ(std::string(error.what()),
                  "Das Skript \"" + folder.path("getipconfig.vbs") + "\" wird mit Root-Rechten nicht gestartet: \"" +
                      folder.path("getipconfig.vbs") +
                      "\" gehört weder root noch dem Besitzer des Programms oder ist für andere beschreibbar, und so "
                      "könnte ein anderer Benutzer Befehle als root ausführen lassen");
    }
    EXPECT_FALSE(folder.exists("getipconfig.vbs.args"));

    session.rootRights = false; // without root rights the same script is no danger
    session.Start(folder.vbsPath(), readBack());
    runReadBack();
    EXPECT_TRUE(folder.exists("getipconfig.vbs.args"));
}

} // namespace
