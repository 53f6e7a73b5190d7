// The cost of one whole frame (Application::frame: the scene, the cursor, the present of the
// changed areas) in the busiest scenes, as a player meets them: the real application on the
// headless platform with null audio, each frame timed alone with a steady clock. Reported as the
// median and the 99th percentile over a few thousand frames; goals: median under 1 ms and 99th
// percentile under 2 ms of one core (run it under `taskset -c N` to keep it on one). The thread's
// processor time per frame is printed beside them: on a busy machine the clock also counts the
// time other programs held the core.
//   playing: the stack rising with a new row coming in and trembling, a full row crumbling, a
//            full particle pool and floating points, restaged every half second;
//   title:   the cross-fade from the game's screen to the title, over and over;
//   tally:   the level-end tally of an Easy game: the board emptied cube by cube under the logo
//            burst, then the panel counting its figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "app/application.h"
#include "headless_app.h"
#include "kernels_context.h"
#include "modes/game.h"
#include "platform/random.h"

namespace {

constexpr int kFrames = 3000;
constexpr int kSceneFrames = 30;  // the rise and the crumbling both outlast this
constexpr int kArcadeButton[] = {110, 330};

// A scene gets the application between timed frames: it restages what has run out.
using Stage = std::function<void(app::Application&)>;

struct Figures {
    double medianMs, p99Ms, worstMs;
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    return {at(0.5), at(0.99), ms.back()};
}

// The thread's own processor time: what the frame costs its core, whatever else the machine runs.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void report(benchmark::State& state, const char* scene, const std::vector<double>& ms,
            const std::vector<double>& cpuMs) {
    if (ms.empty()) return;
    const Figures f = figuresOf(ms), cpu = figuresOf(cpuMs);
    state.counters["median_ms"] = f.medianMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["cpu_median_ms"] = cpu.medianMs;
    state.counters["cpu_p99_ms"] = cpu.p99Ms;
    std::printf(
        "%-8s frame over %zu frames, steady clock: median %.3f ms (goal < 1), 99th percentile %.3f ms "
        "(goal < 2), worst %.3f ms\n",
        scene, ms.size(), f.medianMs, f.p99Ms, f.worstMs);
    std::printf("%-8s frame over %zu frames, thread CPU:   median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                scene, cpuMs.size(), cpu.medianMs, cpu.p99Ms, cpu.worstMs);
}

// Runs the application until `enter` has taken it into the scene, then times kFrames frames,
// letting `stage` set the scene up again (untimed) before each.
void timeScene(benchmark::State& state, const char* scene, const std::function<void(platform::Script&)>& enter,
               const Stage& stage) {
    HeadlessApp rig;
    std::vector<double> ms, cpuMs;
    ms.reserve(kFrames);
    cpuMs.reserve(kFrames);
    enter(rig.script());
    rig.script().call([&] {
        // The clock stands still: every frame counts as the previous one, 1/60 s.
        for (auto _ : state) {
            stage(*rig.application);
            const double cpuStart = threadSeconds();
            const auto start = std::chrono::steady_clock::now();
            rig.application->frame();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const double cpuTook = threadSeconds() - cpuStart;
            state.SetIterationTime(took.count());
            ms.push_back(took.count() * 1e3);
            cpuMs.push_back(cpuTook * 1e3);
        }
    });
    rig.run();
    report(state, scene, ms, cpuMs);
}

// Into an Easy Arcade game, both cards answered, playing.
void enterArcade(platform::Script& script) {
    const int cardX = 12 * 12 - 101 + 278;
    script.frames(30).click(kArcadeButton[0], kArcadeButton[1]).frames(60);
    script.mouseMove(cardX + 100, 212).frames(1).click(cardX + 100, 212).frames(120);
    script.click(400, 200).frames(10);
}

// Rows 8 to 19 half full, drawn.
void halfFullStack(modes::Game& g) {
    game::Board& board = g.board;
    board.reset(true);
    for (int r = 8; r < game::kBoardRows; ++r)
        for (int c = 0; c < board.width; ++c)
            if ((r * 7 + c * 3) % 5 < 3) board.cells[board.cellIndex(c, r)] = (r + c) % 8;
    board.redrawAll = 1;
}

void BM_playingFrame(benchmark::State& state) {
    int frame = kSceneFrames;
    long rising = 0, clearing = 0, particles = 0, frames = 0;
    timeScene(state, "playing", enterArcade, [&](app::Application& a) {
        modes::Game& g = *a.game;
        if (g.state != modes::Playing) state.SkipWithError("left the playing state");
        if (frame == kSceneFrames) {
            frame = 0;
            halfFullStack(g);
            game::Board& board = g.board;
            for (int c = 0; c < board.width; ++c) board.riseColumns[c] = c % 2;
            board.riseOneRow(50);
            for (int c = 0; c < board.width; ++c) board.cells[board.cellIndex(c, 4)] = c % 8;
            board.findFullRows();
            // Trembling towards the next rise, which stays half a second away.
            g.riseTimer = g.riseTimerFull = 1.9f;
            g.scoring.linesCleared = 0;
            g.scoring.clearedSincePlacement = true;
            for (int i = 0; i < 30; ++i)
                g.spawnFloatingText(g.fonts.digits, "12,500", 300.0f + float(i % 5) * 30, 400.0f - 10.0f * float(i),
                                    -2.5f, 1.0f, 0.08f);
        }
        while (g.particles.spawnExplosion(300 + float(platform::random15() % 250),
                                          40 + float(platform::random15() % 400)) > 0) {
        }
        ++frame;
        ++frames;
        rising += g.board.anyRising();
        clearing += g.board.anyClearing();
        particles += g.particles.liveCount();
    });
    // Shares of the timed frames in which each was really going on.
    state.counters["rising"] = double(rising) / double(std::max(frames, 1L));
    state.counters["clearing"] = double(clearing) / double(std::max(frames, 1L));
    state.counters["particles"] = double(particles) / double(std::max(frames, 1L));
}

void BM_titleCrossFade(benchmark::State& state) {
    timeScene(
        state, "title", [](platform::Script& script) { script.frames(30); },
        [](app::Application& a) {
            if (a.state == app::kTitleFadeIn) return;
            // From the game's screen, as after leaving a game.
            a.surface->targetFrame();
            a.surface->blit(&a.playfieldBackground, 0, 0);
            a.startTransition(nullptr, &a.titleBackground, 4.0f);
            a.state = app::kTitleFadeIn;
        });
}

void BM_tallyFrame(benchmark::State& state) {
    long tallies = 0;
    timeScene(state, "tally", enterArcade, [&](app::Application& a) {
        modes::Game& g = *a.game;
        // Once "Click to Continue!" has been up a while, the next level and its tally.
        if (g.state == modes::LevelTally && g.panelClock < 8.0f) return;
        if (g.state == modes::LevelTally) g.nextLevel();
        halfFullStack(g);
        g.scoring.linesCleared = g.scoring.linesTarget;
        g.scoring.levelDone = true;
        for (int i = 0; i < 10 && g.state != modes::LevelTally; ++i) a.frame();
        if (g.state != modes::LevelTally) state.SkipWithError("no tally");
        ++tallies;
    });
    state.counters["tallies"] = double(tallies);
}

BENCHMARK(BM_playingFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_titleCrossFade)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tallyFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
