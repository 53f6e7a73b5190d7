// Presenting the Surface over an in-memory output: the whole frame, and a typical frame of
// about thirty sprite-sized changed areas, at 32 and at 16 bits.
#include <benchmark/benchmark.h>

#include <random>

#include "../tests/support/memory_video_backend.h"
#include "gfx/surface.h"
#include "kernels_context.h"
#include "platform/display.h"

using gfx::Surface;
using platform::Display;
using platform::Rect;

namespace {

struct Rig {
    explicit Rig(int depth) {
        display.init(640, 480, depth, true);
        surface.setDisplay(&display);
        std::mt19937 rng(3);
        for (int i = 0; i < 640 * 480; ++i) surface.frame[i] = surface.background[i] = rng();
    }
    MemoryVideoBackend backend;
    Display display{backend};
    Surface surface{nullptr, 640, 480};
};

void BM_presentFullFrame(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    for (auto _ : state) rig.surface.presentAll();
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_presentDirtyAreas(benchmark::State& state) {
    Rig rig(int(state.range(0)));
    const int areas = int(state.range(1));
    std::mt19937 rng(11);
    Rect places[64];
    for (int i = 0; i < areas; ++i) {
        const int w = 24 + int(rng() % 48), h = 24 + int(rng() % 48);
        places[i] = Rect{int(rng() % (640 - w)), int(rng() % (480 - h)), w, h};
    }
    long pixels = 0;
    for (auto _ : state) {
        // Moving things redrawn in the same places each frame, as a game screen does.
        for (int i = 0; i < areas; ++i) rig.surface.addDirtyRect(places[i].x, places[i].y, places[i].w, places[i].h);
        for (int i = 0; i < rig.surface.dirtyCount; ++i)
            pixels += long(rig.surface.dirtyRects[i].w) * rig.surface.dirtyRects[i].h;
        rig.surface.present();
    }
    state.counters["areas"] = double(rig.surface.presentCount);
    state.SetItemsProcessed(pixels);
}

BENCHMARK(BM_presentFullFrame)->Arg(32)->Arg(16);
BENCHMARK(BM_presentDirtyAreas)->Args({32, 30})->Args({16, 30});

}  // namespace
