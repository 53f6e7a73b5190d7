#pragma once

#include <cstdint>

namespace platform {

// Time sources behind one seam so tests can drive time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Counter ticks per second; 0 when there is no high-resolution counter.
    virtual int64_t counterFrequency() const = 0;
    virtual int64_t counter() const = 0;
    virtual int64_t milliseconds() const = 0;
    // Seeds the random generator; SHAKESTACK_SEED replaces it where the seeding happens.
    virtual uint32_t tickCount() const = 0;
};

// The process's clock: the steady clock unless a test installed another (null restores it).
Clock& clock();
void setClock(Clock* replacement);

}  // namespace platform
