// Our hot blitters next to pixman and to bare memory traffic, in one process on the same data.
// Prints at the end the two ratios the drawing code is held to, from the side-by-side runs:
//   blitAlpha throughput / pixman OVER throughput   (goal: at least 1.5)
//   crossFade time / bare traffic time               (goal: at most 1.5)
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit_kernels.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using gfx::Sprite;
using gfx::Surface;

namespace {

// Every buffer, loop and byte count in this file assumes this screen size: 640 x 480 = 307200
// pixels.
constexpr int kW = 640, kH = 480, kPixels = kW * kH;

// A screen-sized picture as the game's pictures are: soft-edged shapes on a transparent field,
// so large opaque and transparent areas meet in bands of partial alpha.
Sprite mixedPicture() {
    Sprite s(kW, kH);
    std::mt19937 rng(7);
    struct Blob {
        float x, y, r;
    };
    std::vector<Blob> blobs;
    blobs.reserve(40);
    // The fixed seed makes the picture the same on every run. Radii run from 20 to 89, since rng()
    // % 70 gives 0 to 69.
    for (int i = 0; i < 40; ++i) blobs.push_back({float(rng() % kW), float(rng() % kH), 20.0f + float(rng() % 70)});
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            float coverage = 0.0f;
            for (const Blob& b : blobs) {
                const float d = std::hypot(float(x) - b.x, float(y) - b.y);
                // Coverage is 1 inside r - 12, falls linearly to 0 at the rim, and overlapping
                // blobs keep the strongest value. For example, with r = 50 and d = 44, (50 - 44) /
                // 12 = 0.5.
                coverage = std::max(coverage, std::clamp((b.r - d) / 12.0f, 0.0f, 1.0f));
            }
            // The conversion truncates, so 0.5 coverage gives 127.5, which becomes alpha 127.
            const uint32_t a = uint32_t(coverage * 255.0f);
            // Alpha goes in the top byte over random colour bits, with the colour not
            // premultiplied, as blitAlpha receives it.
            s.pixels[y * kW + x] = (a << 24) | (rng() & 0x00FFFFFF);
        }
    }
    return s;
}

// Every pixel partly transparent: no block can take a shortcut.
Sprite partialPicture() {
    Sprite s(kW, kH);
    std::mt19937 rng(8);
    // rng() % 254 gives 0 to 253, so alpha runs from 1 to 254 and never reaches fully clear or
    // fully opaque.
    for (int i = 0; i < kPixels; ++i) s.pixels[i] = ((1 + rng() % 254) << 24) | (rng() & 0x00FFFFFF);
    return s;
}

// pixman composites premultiplied colour.
pixman_image_t* premultipliedImage(const Sprite& s, std::vector<uint32_t>& storage) {
    storage.resize(kPixels);
    for (int i = 0; i < kPixels; ++i) {
        const uint32_t p = s.pixels[i], a = p >> 24;
        // Each channel becomes c * a / 255, rounded to nearest by the + 127. For example, c = 200
        // and a = 128 give 25727 / 255 = 100.
        auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        storage[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
    // pixman draws straight from storage's memory, so the vector must outlive the image; callers
    // unref it before their vector goes away. The stride is in bytes: kW * 4.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, storage.data(), kW * 4);
}

// Both pictures are built once, on first use, and shared by every benchmark. Argument 0 selects
// the mixed picture and any other value the partial one.
const Sprite& picture(int which) {
    static const Sprite mixed = mixedPicture();
    static const Sprite partial = partialPicture();
    return which == 0 ? mixed : partial;
}

const char* pictureName(int which) { return which == 0 ? "mixed" : "partial"; }

void BM_blitAlpha(benchmark::State& state) {
    const Sprite& sprite = picture(int(state.range(0)));
    Surface surface(nullptr, kW, kH);
    // The destination gets a value derived from each pixel's index so it is not uniform. Later
    // iterations composite over the previous result, as the pixman side does.
    for (int i = 0; i < kPixels; ++i) surface.frame[i] = uint32_t(i * 2654435761u);
    for (auto _ : state) {
        surface.blitAlpha(&sprite, 0, 0);
        // Zeroed after each blit so every iteration starts from the same dirty count as the first.
        surface.dirtyCount = 0;
        benchmark::ClobberMemory();
    }
    // Counts 4 bytes per pixel once: 307200 * 4 = 1228800 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
    // The kernel set's name in the label shows which level produced the figure.
    state.SetLabel(std::string(pictureName(int(state.range(0)))) + " " + gfx::blit::kernels().name);
}

void BM_pixmanOver(benchmark::State& state) {
    std::vector<uint32_t> srcStorage, dstStorage(kPixels);
    for (int i = 0; i < kPixels; ++i) dstStorage[i] = uint32_t(i * 2654435761u);
    pixman_image_t* src = premultipliedImage(picture(int(state.range(0))), srcStorage);
    // The destination ignores its alpha byte, while the source carries premultiplied alpha.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dstStorage.data(), kW * 4);
    for (auto _ : state) {
        // No mask, the whole screen, and every origin at 0, matching blitAlpha at 0, 0.
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
    state.SetLabel(pictureName(int(state.range(0))));
}

void BM_crossFade(benchmark::State& state) {
    Surface surface(nullptr, kW, kH);
    for (int i = 0; i < kPixels; ++i) {
        surface.background[i] = uint32_t(i * 2654435761u);
        surface.saved[i] = uint32_t(i * 40503u);
    }
    for (auto _ : state) {
        surface.crossFade(0.37f);
        benchmark::ClobberMemory();
    }
    // 12 bytes per pixel, two 4-byte reads and one write, the same count BM_memoryTraffic uses so
    // the two throughputs compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 12);
    state.SetLabel(gfx::blit::kernels().name);
}

// The least work that still reads two screen buffers and writes a third: plain loads and
// stores at the widest vector width on offer.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void trafficAvx2(uint32_t* out, const uint32_t* a, const uint32_t* b, int n) {
    // Steps 8 pixels at a time with no tail loop, so n must be a multiple of 8. kPixels = 8 *
    // 38400.
    for (int i = 0; i < n; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        // The OR ties both loads to the store so neither read can be dropped.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(x, y));
    }
}
#endif

void trafficPlain(uint32_t* out, const uint32_t* a, const uint32_t* b, int n) {
    for (int i = 0; i < n; ++i) out[i] = a[i] | b[i];
}

void BM_memoryTraffic(benchmark::State& state) {
    Surface surface(nullptr, kW, kH);
    for (int i = 0; i < kPixels; ++i) {
        surface.background[i] = uint32_t(i * 2654435761u);
        surface.saved[i] = uint32_t(i * 40503u);
    }
    auto traffic = trafficPlain;
#if defined(__x86_64__)
    // The AVX2 path is chosen at run time, only when the processor reports it.
    if (__builtin_cpu_supports("avx2")) traffic = trafficAvx2;
#endif
    for (auto _ : state) {
        traffic(surface.frame, surface.background, surface.saved, kPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 12);
}

// Side by side: each iteration times one of ours and one of the other, on the thread's CPU clock,
// so both see the same machine load; the least time of each side gives the ratio.
double threadSeconds() {
    timespec t;
    // Only this thread's CPU time is counted, so time spent descheduled does not enter the
    // measurement.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Ours, typename Theirs>
void pairedRun(benchmark::State& state, Ours ours, Theirs theirs) {
    // Start at infinity so the first iteration's times always become the minimum. If the loop runs
    // no iterations, the ratio is infinity over infinity, which is NaN.
    double bestOurs = INFINITY, bestTheirs = INFINITY;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        ours();
        const double t1 = threadSeconds();
        theirs();
        const double t2 = threadSeconds();
        // The least time filters out interrupts and cache disturbance. Running both sides in every
        // iteration keeps them under the same conditions.
        bestOurs = std::min(bestOurs, t1 - t0);
        bestTheirs = std::min(bestTheirs, t2 - t1);
        benchmark::ClobberMemory();
    }
    state.counters["ours_us"] = bestOurs * 1e6;
    state.counters["other_us"] = bestTheirs * 1e6;
    // Above 1 means ours is faster. For example, other 1.2 ms over ours 0.8 ms gives 1.5.
    state.counters["ratio"] = bestTheirs / bestOurs;
}

// ratio = pixman's time / blitAlpha's time: how many times pixman's throughput we reach.
void BM_pairedBlitAlphaVsPixman(benchmark::State& state) {
    const Sprite& sprite = picture(int(state.range(0)));
    Surface surface(nullptr, kW, kH);
    std::vector<uint32_t> srcStorage, dstStorage(kPixels);
    // Both destinations start with identical pixels.
    for (int i = 0; i < kPixels; ++i) surface.frame[i] = dstStorage[i] = uint32_t(i * 2654435761u);
    pixman_image_t* src = premultipliedImage(sprite, srcStorage);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dstStorage.data(), kW * 4);
    pairedRun(
        state,
        [&] {
            surface.blitAlpha(&sprite, 0, 0);
            surface.dirtyCount = 0;
        },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); });
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetLabel(pictureName(int(state.range(0))));
}

// ratio = bare traffic's time / crossFade's time; the goal "within 1.5 times" is ratio >= 1/1.5.
void BM_pairedCrossFadeVsTraffic(benchmark::State& state) {
    Surface surface(nullptr, kW, kH);
    for (int i = 0; i < kPixels; ++i) {
        surface.background[i] = uint32_t(i * 2654435761u);
        surface.saved[i] = uint32_t(i * 40503u);
    }
    // Traffic writes into its own buffer and only reads the surface's two buffers.
    std::vector<uint32_t> out(kPixels);
    auto traffic = trafficPlain;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) traffic = trafficAvx2;
#endif
    pairedRun(
        state, [&] { surface.crossFade(0.37f); },
        [&] { traffic(out.data(), surface.background, surface.saved, kPixels); });
}

BENCHMARK(BM_blitAlpha)->Arg(0)->Arg(1);
BENCHMARK(BM_pixmanOver)->Arg(0)->Arg(1);
BENCHMARK(BM_crossFade);
BENCHMARK(BM_memoryTraffic);
// With MinTime the run names gain the suffix "/min_time:1.000", which main looks up by exact name.
BENCHMARK(BM_pairedBlitAlphaVsPixman)->Arg(0)->Arg(1)->MinTime(1.0);
BENCHMARK(BM_pairedCrossFadeVsTraffic)->MinTime(1.0);

// Collects the paired ratios of every repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Forwards the runs to the console first, then keeps only runs that carry a "ratio" counter
    // and no error, so the unpaired benchmarks are ignored.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ratio");
            if (run.error_occurred || it == run.counters.end()) continue;
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Iteration) {
                // One entry per repetition, keyed by the run's full name.
                ratios[name].push_back(it->second.value);
            } else if (run.aggregate_name == "median") {
                // With --benchmark_report_aggregates_only only the aggregates arrive.
                medians[name.substr(0, name.size() - std::string("_median").size())] = it->second.value;
            }
        }
    }
    double median(const std::string& name) {
        // operator[] inserts an empty vector for an unknown name, so the lookup below still works.
        auto& v = ratios[name];
        // Falls back to the reported aggregate median when no individual runs arrived, and gives
        // NaN when neither exists.
        if (v.empty()) return medians.count(name) ? medians[name] : NAN;
        std::sort(v.begin(), v.end());
        // With an even count this takes the upper middle value. For example, with 4 values it
        // takes index 2, the third.
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> ratios;
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the program with status 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double crossFade = reporter.median("BM_pairedCrossFadeVsTraffic/min_time:1.000");
    std::printf("\nkernels: %s; side-by-side least CPU times, median over repetitions\n", gfx::blit::kernels().name);
    std::printf("blitAlpha, mixed picture:  %.2fx pixman OVER's throughput (goal >= 1.5)\n",
                reporter.median("BM_pairedBlitAlphaVsPixman/0/min_time:1.000"));
    std::printf("blitAlpha, partial alpha:  %.2fx pixman OVER's throughput\n",
                reporter.median("BM_pairedBlitAlphaVsPixman/1/min_time:1.000"));
    // The stored ratio is traffic time over crossFade time, so its inverse gives crossFade's time
    // in units of traffic's. For example, a ratio of 0.8 prints 1.25.
    std::printf("crossFade:                 %.2fx the bare memory traffic's time (goal <= 1.5)\n", 1.0 / crossFade);
    return 0;
}
