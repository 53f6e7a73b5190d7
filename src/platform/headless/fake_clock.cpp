#include "platform/headless/fake_clock.h"

#include <cmath>

namespace platform {

// Starts one second in, so that no reading is ever 0 (a zero counter reading is retried).
FakeClock::FakeClock(int64_t frequency) : frequency_(frequency), ticks_(frequency), nanoseconds_(1'000'000'000) {}

void FakeClock::advance(double seconds) {
    ticks_ += std::llround(seconds * static_cast<double>(frequency_));
    nanoseconds_ += std::llround(seconds * 1e9);
}

ScopedClock::ScopedClock(Clock& clock) : previous_(&platform::clock()) { setClock(&clock); }

ScopedClock::~ScopedClock() { setClock(previous_); }

}  // namespace platform
