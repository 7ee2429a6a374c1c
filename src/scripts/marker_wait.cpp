/*
 * Polls for a marker file against two time limits, one counted from the call and one from the
 * moment the process is seen to have ended.
 */
#include "scripts/marker_wait.h"

#include <optional>

#include "platform/text_file.h"

MarkerWaitResult WaitForMarker(const std::string& markerPath, ProcessId process, const MarkerWaitSettings& settings,
                               Clock& clock, Launcher& launcher, const std::function<void()>& processEvents)
{
    const std::uint64_t start = clock.NowMs();
    std::optional<std::uint64_t> endedAt;
    for (;;) {
        // Tested before both limits, so a marker found in the last round still counts.
        if (FileExists(markerPath))
            return MarkerWaitResult::Appeared;
        const std::uint64_t now = clock.NowMs();
        if (now - start >= settings.boundMs)
            return MarkerWaitResult::BoundReached;
        if (!endedAt && launcher.HasEnded(process)) {
            // A script writes its marker just before it ends: look once more at once.
            endedAt = now;
            // Skips the sleep; even with graceMs 0 the marker gets this second look.
            continue;
        }
        if (endedAt && now - *endedAt >= settings.graceMs)
            return MarkerWaitResult::EndedWithoutMarker;
        processEvents();
        clock.SleepMs(settings.pollMs);
    }
}
