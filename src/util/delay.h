#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

// Waits ms milliseconds on the monotonic clock while the application keeps handling
// its pending events, sleeping a few milliseconds between rounds instead of spinning.
// The first check comes before any event is handled, so Delay(0) returns at once
// without handling one. Delay does not block user input by itself: a caller that
// must not see commands meanwhile filters them out around the call.
void Delay(std::uint64_t ms);

// The same with its clock and event handling given by the caller (for tests).
void Delay(std::uint64_t ms, Clock& clock, const std::function<void()>& processEvents);
