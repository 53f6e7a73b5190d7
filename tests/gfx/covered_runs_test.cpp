/*
 * Checks CoveredRuns::forEach, which reports the union of a rectangle list as horizontal runs (y,
 * x0, x1) with x1 exclusive. A brute-force rasteriser marks each covered pixel of a 48 x 40 grid,
 * and visit() counts how often the callback touches each pixel. Equal grids prove that every
 * covered pixel comes exactly once and nothing else does, and rows must arrive with y never
 * falling. More than kMaxRects rectangles makes forEach return false without calling back.
 */
#include "gfx/covered_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using gfx::CoveredRuns;
using platform::Rect;

constexpr int kW = 48, kH = 40;

// How often each pixel of a kW x kH grid is visited, and whether rows came in rising order.
struct Visits {
    std::vector<int> count = std::vector<int>(kW * kH, 0);
    bool rowsRise = true;
};

Visits visit(const std::vector<Rect>& rects) {
    Visits v;
    // Starting at -1 means the first reported row can never count as falling.
    int lastY = -1;
    const bool taken = CoveredRuns::forEach(rects.data(), int(rects.size()), [&](int y, int x0, int x1) {
        if (y < lastY) v.rowsRise = false;
        lastY = y;
        for (int x = x0; x < x1; ++x) ++v.count[y * kW + x];
    });
    // Any case where forEach declines the list fails the calling test, because the visit counts
    // would then be all zero.
    EXPECT_TRUE(taken);
    return v;
}

std::vector<int> covered(const std::vector<Rect>& rects) {
    std::vector<int> c(kW * kH, 0);
    for (const Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) c[y * kW + x] = 1;
    return c;
}

TEST(CoveredRuns, EveryCoveredPixelOnceAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<Rect> rects;
    };
    std::vector<Case> cases = {
        {"none", {}},
        {"one", {{3, 4, 10, 5}}},
        {"nested", {{0, 0, 20, 20}, {5, 5, 3, 3}}},
        {"side by side", {{0, 0, 10, 4}, {10, 0, 10, 4}}},
        {"crossing", {{0, 10, 40, 4}, {18, 0, 4, 30}}},
        {"same twice", {{2, 2, 8, 8}, {2, 2, 8, 8}}},
        {"empty ones skipped", {{1, 1, 0, 9}, {4, 4, 5, 0}, {6, 6, 2, 2}}},
    };
    std::mt19937 rng(3);
    // kMaxRects itself is included as the largest list forEach must still accept.
    for (int n : {5, 30, CoveredRuns::kMaxRects}) {
        Case random{"random", {}};
        for (int i = 0; i < n; ++i) {
            const int x = int(rng() % kW), y = int(rng() % kH);
            // The fixed seed keeps the cases reproducible; sizes up to kW - x and kH - y keep each
            // rectangle on the grid, zero widths and heights included.
            random.rects.push_back({x, y, int(rng() % (kW - x + 1)), int(rng() % (kH - y + 1))});
        }
        cases.push_back(random);
    }
    for (const Case& c : cases) {
        const Visits v = visit(c.rects);
        EXPECT_EQ(v.count, covered(c.rects)) << c.name;
        EXPECT_TRUE(v.rowsRise) << c.name;
    }
}

TEST(CoveredRuns, TooManyRectanglesAreLeftToTheCaller) {
    const std::vector<Rect> rects(CoveredRuns::kMaxRects + 1, Rect{0, 0, 1, 1});
    int calls = 0;
    EXPECT_FALSE(CoveredRuns::forEach(rects.data(), int(rects.size()), [&](int, int, int) { ++calls; }));
    // A declined list must not produce even partial runs, so the caller can handle it some other
    // way.
    EXPECT_EQ(calls, 0);
}

}  // namespace
