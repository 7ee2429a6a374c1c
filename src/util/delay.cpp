#include "util/delay.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Short enough that a repaint waits no longer than a frame, long enough that the
// wait costs next to no processor time.
constexpr std::uint64_t kSleepStepMs = 5;

} // namespace

void Delay(std::uint64_t ms)
{
    Delay(ms, SystemClock(), [] { QCoreApplication::processEvents(); });
}

void Delay(std::uint64_t ms, Clock& clock, const std::function<void()>& processEvents)
{
    const std::uint64_t start = clock.NowMs();
    if (ms == 0)
        return;
    for (;;) {
        processEvents();
        const std::uint64_t passed = clock.NowMs() - start;
        if (passed >= ms)
            return;
        clock.SleepMs(static_cast<std::uint32_t>(std::min(ms - passed, kSleepStepMs)));
    }
}
