/*
 * Checks the wait on a fake clock, where a callback stands in for event handling, and then on the
 * system clock with real Qt events. The fake clock lets the tests bound the elapsed time from both
 * sides; the last test sets a lower bound only, so a slow machine doesn't fail it.
 */
#include "util/delay.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/core/fake_clock.h"

namespace {

TEST(Delay, ZeroReturnsAtOnceWithoutHandlingEvents)
{
    FakeClock clock;
    int rounds = 0;
    Delay(0, clock, [&] { ++rounds; });
    EXPECT_EQ(rounds, 0);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(Delay, HandlesEventsAndSleepsUntilTheTimeHasPassed)
{
    FakeClock clock;
    const std::uint64_t start = clock.now;
    int rounds = 0;
    Delay(100, clock, [&] { ++rounds; });
    EXPECT_GE(clock.now - start, 100u);
    EXPECT_LT(clock.now - start, 110u);
    // Every round but the last sleeps, and only briefly: no spinning, no long blind stretches.
    EXPECT_EQ(rounds, static_cast<int>(clock.sleeps.size()) + 1);
    for (std::uint32_t sleep : clock.sleeps) {
        EXPECT_GT(sleep, 0u);
        EXPECT_LE(sleep, 5u);
    }
}

TEST(Delay, CountsAcrossTheOld32BitWrapAround)
{
    // Starts 16 ms before 2^32, so the 100 ms end 84 ms beyond it, where a 32-bit count would have
    // started again at zero.
    FakeClock clock(0xFFFFFFF0ull);
    Delay(100, clock, [] {});
    EXPECT_GE(clock.now, 0xFFFFFFF0ull + 100);
    EXPECT_LT(clock.now, 0xFFFFFFF0ull + 110);
}

TEST(Delay, TimeSpentHandlingEventsCounts)
{
    FakeClock clock;
    const std::uint64_t start = clock.now;
    int rounds = 0;
    Delay(100, clock, [&] {
        ++rounds;
        // Round one ends at 60 ms, and after a short sleep round two passes 100 ms. If only sleeps
        // counted, there would be many more rounds.
        clock.now += 60; // a slow event
    });
    EXPECT_EQ(rounds, 2);
    EXPECT_LT(clock.now - start, 130u);
}

TEST(Delay, RealClockHandlesPostedEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Delay(30);
    EXPECT_TRUE(fired);
}

TEST(Delay, RealClockWaitsAtLeastTheTime)
{
    const std::uint64_t start = SystemClock().NowMs();
    Delay(50);
    EXPECT_GE(SystemClock().NowMs() - start, 50u);
}

} // namespace
