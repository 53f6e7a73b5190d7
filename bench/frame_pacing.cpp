// How precisely the loop's wait ends: the clock sleep the platform's loop paces with, asked for
// the rest of a 60 Hz refresh interval after frames of different lengths. The time over the
// request is what the pacing adds to a frame beyond the display's own rate.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/frame_pacer.h"

namespace {

void BM_paceWait(benchmark::State& state) {
    const auto requested = std::chrono::microseconds(state.range(0));
    double overshoot = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::paceWait(std::chrono::nanoseconds(requested).count());
        overshoot +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start - requested).count();
    }
    state.counters["over_us"] = overshoot / double(state.iterations());
}

// The rest of a 16.7 ms interval after a 1 ms frame, an 8 ms frame and a 15 ms frame.
BENCHMARK(BM_paceWait)->Arg(15667)->Arg(8667)->Arg(1667)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
