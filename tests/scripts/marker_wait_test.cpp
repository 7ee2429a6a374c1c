/*
 * Runs WaitForMarker on a fake clock and launcher, so that its bound, grace time and poll interval
 * can be checked by numbers. Most tests act from inside the wait: the processEvents callback
 * writes the marker once enough fake time has passed, and launcher.endsAt sets when the script is
 * over.
 */
#include "scripts/marker_wait.h"

#include <QDir>
#include <gtest/gtest.h>

#include "support/core/fake_clock.h"
#include "support/core/program_folder.h"

namespace {

constexpr MarkerWaitSettings kSettings{1000, 200, 5};

class MarkerWait : public ::testing::Test {
protected:
    MarkerWaitResult wait(const std::function<void()>& processEvents = [] {})
    {
        // Must be set before the call, as the callbacks passed in read start while the wait is
        // still running.
        start = clock.now;
        return WaitForMarker(folder.path("ok"), 4711, kSettings, clock, launcher, processEvents);
    }
    std::uint64_t waited() const { return clock.now - start; }

    ProgramFolder folder;
    FakeClock clock;
    FakeLauncher launcher{clock};
    std::uint64_t start = 0;
};

TEST_F(MarkerWait, MarkerAlreadyThereEndsTheWaitAtOnce)
{
    folder.write("ok", "");
    EXPECT_EQ(wait(), MarkerWaitResult::Appeared);
    EXPECT_EQ(waited(), 0u);
}

TEST_F(MarkerWait, MarkerAppearingLaterIsSeenWithinOnePoll)
{
    EXPECT_EQ(wait([&] {
                  if (clock.now - start >= 300)
                      folder.write("ok", "");
              }),
              MarkerWaitResult::Appeared);
    EXPECT_GE(waited(), 300u);
    EXPECT_LE(waited(), 300u + kSettings.pollMs);
}

TEST_F(MarkerWait, SleepsBetweenTestsAndHandlesEventsEachRound)
{
    int rounds = 0;
    // The marker written in round 50 has to end the wait after exactly 50 sleeps, 250 ms in all,
    // well short of the 1000 ms bound.
    wait([&] {
        if (++rounds == 50)
            folder.write("ok", "");
    });
    EXPECT_EQ(clock.sleeps.size(), 50u);
    for (std::uint32_t sleep : clock.sleeps)
        EXPECT_EQ(sleep, kSettings.pollMs);
}

TEST_F(MarkerWait, BoundEndsAWaitForAScriptThatKeepsRunning)
{
    EXPECT_EQ(wait(), MarkerWaitResult::BoundReached);
    EXPECT_GE(waited(), kSettings.boundMs);
    EXPECT_LT(waited(), kSettings.boundMs + kSettings.pollMs);
}

TEST_F(MarkerWait, EndedScriptWithoutMarkerFailsAfterTheGraceTime)
{
    launcher.endsAt = clock.now + 100;
    EXPECT_EQ(wait(), MarkerWaitResult::EndedWithoutMarker);
    EXPECT_GE(waited(), 100 + kSettings.graceMs);
    // One poll may pass before the end at 100 ms is noticed and another before the grace time is
    // over, so the limit is 100 + 200 + 2 * 5 = 310 ms.
    EXPECT_LT(waited(), 100 + kSettings.graceMs + 2 * kSettings.pollMs);
}

TEST_F(MarkerWait, MarkerWithinTheGraceTimeCounts)
{
    launcher.endsAt = clock.now + 100;
    EXPECT_EQ(wait([&] {
                  // 250 ms lies after the end at 100 ms and before the grace time runs out at
                  // about 300 ms.
                  if (clock.now - start >= 250)
                      folder.write("ok", "");
              }),
              MarkerWaitResult::Appeared);
}

TEST_F(MarkerWait, MarkerWrittenJustBeforeTheEndCountsEvenWithoutGrace)
{
    // The script writes its marker and ends between the test for the marker and the
    // test for its end.
    struct EndingLauncher final : Launcher {
        const ProgramFolder& folder;
        explicit EndingLauncher(const ProgramFolder& f) : folder(f) {}
        ProcessId Start(const std::string&, const std::vector<std::string>&) override { return 1; }
        bool HasEnded(ProcessId) override
        {
            folder.write("ok", "");
            return true;
        }
        void ReapEnded() override {}
    } ending(folder);
    // With no grace time, the marker is found only by testing for it again after HasEnded has
    // returned true.
    const MarkerWaitSettings noGrace{1000, 0, 5};
    EXPECT_EQ(WaitForMarker(folder.path("ok"), 1, noGrace, clock, ending, [] {}), MarkerWaitResult::Appeared);
}

TEST_F(MarkerWait, FolderNamedOkIsNoMarker)
{
    QDir().mkpath(QString::fromStdString(folder.path("ok")));
    EXPECT_EQ(wait(), MarkerWaitResult::BoundReached);
}

} // namespace
