#pragma once

// A clock and a launcher that only pretend, so waits and their bounds are tested in
// microseconds. Header only.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/launcher.h"

// Time passes only by sleeping.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t start = 1000) : now(start) {}

    std::uint64_t NowMs() override { return now; }
    void SleepMs(std::uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }

    std::uint64_t now;
    std::vector<std::uint32_t> sleeps;
};

// A process that "runs" until the clock reaches endsAt.
class FakeLauncher final : public Launcher {
public:
    explicit FakeLauncher(Clock& clock) : m_clock(clock) {}

    ProcessId Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        started.push_back(arguments);
        programs.push_back(program);
        return 4711;
    }
    bool HasEnded(ProcessId) override { return m_clock.NowMs() >= endsAt; }
    void ReapEnded() override { ++reaps; }
    std::optional<int> ExitStatus(ProcessId process) override { return HasEnded(process) ? exitStatus : std::nullopt; }

    std::optional<int> exitStatus = 0; // how the process ends
    std::uint64_t endsAt = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::string> programs;
    std::vector<std::vector<std::string>> started;
    int reaps = 0;

private:
    Clock& m_clock;
};
