/*
 * Implements Clock with the standard steady clock and thread sleep, so that changes to the system
 * time do not disturb measured waits.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

class SteadyClock final : public Clock {
public:
    std::uint64_t NowMs() override
    {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }

    void SleepMs(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

} // namespace

Clock& SystemClock()
{
    // Created on the first call; the language makes this initialisation thread-safe.
    static SteadyClock clock;
    return clock;
}
