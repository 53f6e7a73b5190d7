// The size of an hour of recorded play, and the time to write and read it. Goal: well under
// 1 MiB an hour. The frame time is the game's own float, so its jitter is what costs: an hour is
// simulated at 60 frames a second with the frame time wandering over a span of 0, 0.1 and 1 ms
// (the pointer moving every third frame, two answers a frame), and the planner's committed
// Arcade game is scaled to an hour. Counters: bytes_per_hour.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modes/replay.h"
#include "platform/random.h"

namespace {

constexpr int kHourFrames = 60 * 60 * 60;

modes::Replay simulatedHour(double jitterSpan) {
    modes::Replay r;
    platform::seedRandom(7);
    int x = 320, y = 240;
    for (int i = 0; i < kHourFrames; ++i) {
        modes::ReplayFrame f;
        f.dt = float(1.0 / 60 + (platform::random15() / double(platform::kRandomMax) - 0.5) * jitterSpan);
        if (platform::random15() % 3 == 0) {
            x += platform::random15() % 11 - 5;
            y += platform::random15() % 11 - 5;
        }
        f.x = int16_t(x);
        f.y = int16_t(y);
        f.answerCount = 2;
        r.append(f);
    }
    r.end.frames = r.frameCount();
    return r;
}

void EncodeHour(benchmark::State& state) {
    const modes::Replay hour = simulatedHour(double(state.range(0)) * 1e-4);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> file = modes::encodeReplay(hour);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes_per_hour"] = double(bytes);
}
// The argument is the frame time's span in tenths of a millisecond.
BENCHMARK(EncodeHour)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void DecodeHour(benchmark::State& state) {
    const std::vector<uint8_t> file = modes::encodeReplay(simulatedHour(1e-3));
    for (auto _ : state) {
        modes::Replay read;
        std::string why;
        benchmark::DoNotOptimize(modes::decodeReplay(file, read, why));
    }
}
BENCHMARK(DecodeHour)->Unit(benchmark::kMillisecond);

void PlannerGame(benchmark::State& state) {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/tests/data/replays/arcade_planner.ssr", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    modes::Replay read;
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(modes::decodeReplay(file, read, why));
    if (read.end.frames == 0) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["bytes_per_hour"] = double(file.size()) * kHourFrames / read.end.frames;
}
BENCHMARK(PlannerGame);

}  // namespace
