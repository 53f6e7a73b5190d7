// Start-up to the first presented frame: the real program on the headless display with the null
// audio output, from the entry point's first step to the end of the first frame's present.
// Counters split the processor time of the thread that starts the game (what the wall time comes
// to on an idle machine; it holds on a busy one): `shell_cpu_ms` settings, window, display and the
// engine with its sound system; `application_cpu_ms` the application's pictures, menus, fonts and
// the game with its configuration and pictures; `first_frame_cpu_ms` the first frame. Goal: under
// 300 ms in all.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/engine.h"
#include "app/startup.h"
#include "platform/audio/null_audio_device.h"
#include "platform/headless/headless_platform.h"
#include "scratch_home.h"

using app::Engine;
using app::ShellApplication;
using app::ShellHooks;
using Clock = std::chrono::steady_clock;

namespace {

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// `firstRun`: a fresh home each time (the settings are written for the first time); otherwise
// the home of the previous start, as a player meets it on every later start.
void startUp(benchmark::State& state, bool firstRun) {
    setenv("SHAKESTACK_SEED", "12345", 1);
    auto home = std::make_unique<ScratchHome>();
    double shell = 0, application = 0, firstFrame = 0;
    for (auto _ : state) {
        if (firstRun) {
            state.PauseTiming();
            home.reset();
            home = std::make_unique<ScratchHome>();
            state.ResumeTiming();
        }
        platform::HeadlessPlatform platform;
        platform.headlessVideo().keepFrames = false;
        platform::NullAudioDevice audio;
        Clock::time_point presented;
        double engineBuilt = 0, applicationBuilt = 0, presentedCpu = 0;
        int presents = 0;
        ShellHooks hooks;
        hooks.audioDevice = &audio;
        hooks.makeApplication = [&](Engine& engine) {
            engineBuilt = threadCpuMilliseconds();
            auto made = std::make_unique<app::Application>(engine);
            applicationBuilt = threadCpuMilliseconds();
            return std::unique_ptr<ShellApplication>(std::move(made));
        };
        platform.script().frames(1).call([&] {
            presented = Clock::now();
            presentedCpu = threadCpuMilliseconds();
            presents = platform.headlessVideo().presentCount();
        });
        const Clock::time_point start = Clock::now();
        const double startCpu = threadCpuMilliseconds();
        app::runGame(platform, hooks);
        // The orderly shutdown after the close is not part of the start.
        if (presents < 1) state.SkipWithError("no frame was presented");
        state.SetIterationTime(millisecondsBetween(start, presented) / 1000.0);
        shell += engineBuilt - startCpu;
        application += applicationBuilt - engineBuilt;
        firstFrame += presentedCpu - applicationBuilt;
    }
    const double runs = double(state.iterations());
    state.counters["shell_cpu_ms"] = shell / runs;
    state.counters["application_cpu_ms"] = application / runs;
    state.counters["first_frame_cpu_ms"] = firstFrame / runs;
}

void BM_startUpToFirstFrame(benchmark::State& state) { startUp(state, false); }
void BM_firstEverStartUpToFirstFrame(benchmark::State& state) { startUp(state, true); }

BENCHMARK(BM_startUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_firstEverStartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
