#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/launcher.h"

struct MarkerWaitSettings {
    std::uint64_t boundMs = 120000; // longest wait for the marker
    std::uint64_t graceMs = 2000;   // wait for the marker after the script's process has ended
    std::uint32_t pollMs = 10;      // sleep between two tests for the marker
};

enum class MarkerWaitResult { Appeared, BoundReached, EndedWithoutMarker };

// Tests for the marker file (a regular file; a folder does not count) until it
// appears, sleeping pollMs between tests and handling the application's events in
// each round. Gives up when boundMs have passed, or when the process has ended and
// no marker has appeared within graceMs after that. Deletes nothing.
MarkerWaitResult WaitForMarker(const std::string& markerPath, ProcessId process, const MarkerWaitSettings& settings,
                               Clock& clock, Launcher& launcher, const std::function<void()>& processEvents);
