#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/rect.h"

namespace gfx {

// The union of a few rectangles, row by row: fn(y, x0, x1) once for each longest run [x0, x1)
// of row y that at least one rectangle covers, rows in rising order. The dirty lists overlap a
// lot once a frame is busy (their merge rule grows boxes without folding the boxes together), so
// copying the union instead of every rectangle copies each pixel once. Empty rectangles are
// skipped. False, and no call made, for more than kMaxRects rectangles: the caller then goes
// rectangle by rectangle, as sorting that many would cost more than it saves.
class CoveredRuns {
public:
    static constexpr int kMaxRects = 64;

    template <typename Fn>
    static bool forEach(const platform::Rect* rects, int count, Fn&& fn) {
        if (count > kMaxRects) return false;
        Box boxes[kMaxRects];
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (rects[i].w > 0 && rects[i].h > 0) boxes[n++] = Box::of(rects[i]);
        // Bands between the rows where some rectangle starts or ends have one set of runs.
        int edges[2 * kMaxRects];
        for (int i = 0; i < n; ++i) edges[2 * i] = boxes[i].y0, edges[2 * i + 1] = boxes[i].y1;
        std::sort(edges, edges + 2 * n);
        const int edgeCount = int(std::unique(edges, edges + 2 * n) - edges);
        Span spans[kMaxRects];
        for (int e = 0; e + 1 < edgeCount; ++e) {
            const int top = edges[e], bottom = edges[e + 1];
            const int runs = runsOfBand(boxes, n, top, spans);
            for (int y = top; y < bottom; ++y)
                for (int r = 0; r < runs; ++r) fn(y, spans[r].x0, spans[r].x1);
        }
        return true;
    }

private:
    struct Box {
        int x0, y0, x1, y1;
        static Box of(const platform::Rect& r) {
            return Box{r.x, r.y, int(std::min<int64_t>(int64_t(r.x) + r.w, INT32_MAX)),
                       int(std::min<int64_t>(int64_t(r.y) + r.h, INT32_MAX))};
        }
    };
    struct Span {
        int x0, x1;
    };

    // The merged runs of the boxes that cover the band starting at row `top`.
    static int runsOfBand(const Box* boxes, int n, int top, Span* spans) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (boxes[i].y0 <= top && top < boxes[i].y1) spans[count++] = Span{boxes[i].x0, boxes[i].x1};
        std::sort(spans, spans + count, [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        int merged = 0;
        for (int i = 0; i < count; ++i) {
            if (merged > 0 && spans[i].x0 <= spans[merged - 1].x1) {
                spans[merged - 1].x1 = std::max(spans[merged - 1].x1, spans[i].x1);
            } else {
                spans[merged++] = spans[i];
            }
        }
        return merged;
    }
};

}  // namespace gfx
