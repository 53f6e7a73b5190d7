#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// A clock that moves only when told to. counterFrequency 0 models a machine without a
// high-resolution counter.
class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t frequency = 1'000'000'000);

    int64_t counterFrequency() const override { return frequency_; }
    int64_t counter() const override { return frequency_ != 0 ? ticks_ : 0; }
    int64_t milliseconds() const override { return nanoseconds_ / 1'000'000; }
    uint32_t tickCount() const override { return static_cast<uint32_t>(milliseconds()); }

    void advance(double seconds);
    void advanceTicks(int64_t ticks) { ticks_ += ticks; }

private:
    int64_t frequency_;
    int64_t ticks_;
    int64_t nanoseconds_;
};

// Installs a clock for the lifetime of this object and puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace platform
