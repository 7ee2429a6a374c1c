#pragma once

#include <cstdint>

// Milliseconds from a monotonic 64-bit clock: it never goes back and never wraps
// around, so "now - start" is always the time that has passed. Behind an interface
// so that waits and their bounds can be tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary fixed point (not the wall-clock time).
    virtual std::uint64_t NowMs() = 0;

    // Lets at least ms milliseconds pass without using the processor.
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The process's steady clock; the same object for the whole run.
Clock& SystemClock();
