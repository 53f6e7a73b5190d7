#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/rect.h"

namespace gfx {

// Clipping shared by the blitters. Sums are taken in 64 bits so extreme positions cannot
// overflow; every result that survives lies inside both the clip and the sprite.
namespace blit {

struct SpriteArea {
    int x, y;    // destination top-left
    int sx, sy;  // source top-left
    int w, h;
};

// Cuts a region (sx, sy, w, h) of a spriteW x spriteH sprite drawn at (x, y) down to what lies
// inside the clip. A region reaching left of or above the sprite loses that part too, so no
// pixel outside the sprite is ever read. False when nothing is left.
inline bool clipSpriteArea(const platform::EdgeRect& clip, int spriteW, int spriteH, int x, int y, int sx, int sy,
                           int w, int h, SpriteArea& out) {
    int64_t dx = x, dy = y, srcX = sx, srcY = sy, cols = w, rows = h;
    if (srcX < 0) {
        dx -= srcX, cols += srcX, srcX = 0;
    }
    if (srcY < 0) {
        dy -= srcY, rows += srcY, srcY = 0;
    }
    if (dx >= clip.right || dy >= clip.bottom) return false;
    if (dx < clip.left) {
        cols -= clip.left - dx;
        if (cols <= 0) return false;
        srcX += clip.left - dx;
        dx = clip.left;
    }
    if (dy < clip.top) {
        rows -= clip.top - dy;
        if (rows <= 0) return false;
        srcY += clip.top - dy;
        dy = clip.top;
    }
    if (srcX >= spriteW || srcY >= spriteH) return false;
    cols = std::min({cols, spriteW - srcX, clip.right - dx});
    rows = std::min({rows, spriteH - srcY, clip.bottom - dy});
    if (cols <= 0 || rows <= 0) return false;
    out = SpriteArea{int(dx), int(dy), int(srcX), int(srcY), int(cols), int(rows)};
    return true;
}

// A rectangle cut to the clip; false when empty.
inline bool clipRect(const platform::EdgeRect& clip, int x, int y, int w, int h, platform::Rect& out) {
    const int64_t x0 = std::max<int64_t>(x, clip.left), y0 = std::max<int64_t>(y, clip.top);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, clip.right);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, clip.bottom);
    if (x1 <= x0 || y1 <= y0) return false;
    out = platform::Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return true;
}

}  // namespace blit

}  // namespace gfx
