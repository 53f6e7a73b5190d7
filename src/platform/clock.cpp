/*
 * Gives the process one replaceable Clock, which by default is a nanosecond counter read from
 * std::chrono::steady_clock.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {

class SteadyClock final : public Clock {
public:
    int64_t counterFrequency() const override { return 1'000'000'000; }
    int64_t counter() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t milliseconds() const override { return counter() / 1'000'000; }
    // Truncated to 32 bits, so the tick count wraps after about 49.7 days of steady-clock time.
    uint32_t tickCount() const override { return static_cast<uint32_t>(milliseconds()); }
};

SteadyClock steadyClock;
Clock* current = &steadyClock;

}  // namespace

Clock& clock() { return *current; }

// Null puts the steady clock back, so clock() always has a clock to return.
void setClock(Clock* replacement) { current = replacement != nullptr ? replacement : &steadyClock; }

}  // namespace platform
