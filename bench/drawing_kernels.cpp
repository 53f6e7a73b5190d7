// Each drawing kernel alone at the level in use (SHAKESTACK_CPU picks another), on the shapes the
// busiest frame gives it: particle-sized stamps (18 x 18, faded) scattered over the screen, and
// whole screen rows for the fill and the cross-fade. Tells which kernel a frame's time goes to.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "gfx/blit_kernels.h"
#include "kernels_context.h"

namespace {

constexpr int kW = 640, kH = 480, kStamp = 18, kStamps = 2048;

struct Screen {
    Screen() : pixels(std::size_t(kW) * kH), stamp(kStamp * kStamp) {
        std::mt19937 rng(3);
        for (uint32_t& p : pixels) p = rng() % 8 == 0 ? 0 : rng();
        // A soft round stamp: solid in the middle, clear in the corners.
        for (int y = 0; y < kStamp; ++y)
            for (int x = 0; x < kStamp; ++x) {
                const int dx = 2 * x - kStamp + 1, dy = 2 * y - kStamp + 1;
                const int r2 = dx * dx + dy * dy, edge = kStamp * kStamp;
                const uint32_t a = r2 >= edge ? 0 : uint32_t(255 * (edge - r2) / edge);
                stamp[std::size_t(y) * kStamp + x] = a << 24 | (rng() & 0x00FFFFFF);
            }
        for (int i = 0; i < kStamps; ++i) at.push_back(int(rng() % (kH - kStamp)) * kW + int(rng() % (kW - kStamp)));
    }
    std::vector<uint32_t> pixels, stamp;
    std::vector<int> at;
};

void stamps(benchmark::State& state, gfx::blit::SpriteAreaFn gfx::blit::Kernels::*area, int m) {
    Screen screen;
    const gfx::blit::SpriteAreaFn kernel = gfx::blit::kernels().*area;
    for (auto _ : state) {
        for (const int offset : screen.at)
            kernel(screen.pixels.data() + offset, kW, screen.stamp.data(), kStamp, kStamp, kStamp, m, 0xFF000000u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStamps);
}

void BM_alphaStamps(benchmark::State& state) { stamps(state, &gfx::blit::Kernels::alphaArea, int(state.range(0))); }
void BM_dodgeStamps(benchmark::State& state) { stamps(state, &gfx::blit::Kernels::dodgeArea, int(state.range(0))); }

void BM_fillScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        gfx::blit::kernels().fillAlphaRow(screen.pixels.data(), kW * kH, 0x00406080u, 100);
        benchmark::ClobberMemory();
    }
}

void BM_crossFadeScreen(benchmark::State& state) {
    Screen a, b;
    std::vector<uint32_t> frame(std::size_t(kW) * kH);
    for (auto _ : state) {
        gfx::blit::kernels().crossFade(frame.data(), a.pixels.data(), b.pixels.data(), kW * kH, 94);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// 256: whole alpha; 52 and 27: the particles' faded weights (opacity 0.2 and 0.1).
BENCHMARK(BM_alphaStamps)->Arg(256)->Arg(52)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dodgeStamps)->Arg(256)->Arg(27)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fillScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_crossFadeScreen)->Unit(benchmark::kMicrosecond);
