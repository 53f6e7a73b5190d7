/*
 * Draws a sprite rotated about (cx, cy), scaled by s and faded by opacity o. blitRotated places
 * the four scaled corners and scans each covered row between its edge crossings. Each pixel is
 * mapped back into the sprite by an inverse rotation, stepped by du and dv across the span. sample
 * filters the colour there and reports the top-left pixel's alpha, which the opacity multiplier
 * turns into the blend weight.
 */
#include <algorithm>
#include <cmath>

#include "gfx/blit_arithmetic.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

struct Point {
    float x, y;
};

// Bilinear in two steps, across then down, from the pixel at (u, v) and its right and lower
// neighbours; positions are held inside the sprite.
uint32_t sample(const Sprite& sprite, float u, float v, uint32_t& alpha) {
    // Clamping keeps iu and iv inside the sprite, so the neighbour reads only need a min against
    // the last column or row.
    u = std::clamp(u, 0.0f, float(sprite.width - 1));
    v = std::clamp(v, 0.0f, float(sprite.height - 1));
    const int iu = static_cast<int>(u), iv = static_cast<int>(v);
    // Fractions run from 0 to 254; for example, u = 3.5 gives iu 3 and fx 127.
    const uint32_t fx = static_cast<uint32_t>((u - float(iu)) * 255.0f);
    const uint32_t fy = static_cast<uint32_t>((v - float(iv)) * 255.0f);
    const uint32_t* row = sprite.pixels + std::size_t(iv) * std::size_t(sprite.width);
    const uint32_t p = row[iu];
    const uint32_t q = row[std::min(iu + 1, sprite.width - 1)];
    const uint32_t r = sprite.pixels[std::size_t(std::min(iv + 1, sprite.height - 1)) * std::size_t(sprite.width) + iu];
    alpha = p >> 24;
    // Only three pixels feed the filter: the lower-right one is never read, and the top pair's mix
    // is then mixed toward r.
    return blit::mixColour(blit::mixColour(p, q, fx), r, fy);
}

}  // namespace

void Surface::blitRotated(const Sprite* sprite, float cx, float cy, float angle, float o, float s) {
    if (sprite == nullptr || sprite->pixels == nullptr || target == nullptr) return;
    // Edges exactly horizontal, vertical or diagonal would step along pixel boundaries.
    const float eighths = angle * 1.2732395f;
    const float fraction = eighths - std::floor(eighths);
    // Angles within a hair of a whole eighth step are nudged by a small fixed amount.
    if (fraction < 0.0001f || fraction > 0.999f) angle += 0.008726646f;

    const int spriteW = sprite->width, spriteH = sprite->height;
    const float halfW = float(spriteW) * s / 2, halfH = float(spriteH) * s / 2;
    // A zero, negative or NaN scale covers nothing, and this check comes before halfW and halfH
    // are used as divisors.
    if (!(halfW > 0.0f) || !(halfH > 0.0f)) return;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    auto place = [&](float px, float py) { return Point{cx + px * cosA - py * sinA, cy + px * sinA + py * cosA}; };
    const Point corners[4] = {place(-halfW, -halfH), place(halfW, -halfH), place(halfW, halfH), place(-halfW, halfH)};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }

    // Bounds are compared as floats first so far-off positions cannot overflow an int.
    // Rows and spans start at the ceiling of the edges: the covered pixels lie in this box.
    const float boxX0 = std::max(std::ceil(minX), float(clip.left));
    const float boxX1 = std::min(std::ceil(maxX), float(clip.right));
    const float rowY0 = std::max(std::ceil(minY), float(clip.top));
    const float rowY1 = std::min(std::ceil(maxY), float(clip.bottom));
    // Taking ceil on both ends makes the ranges half-open, so a pixel on an integer edge falls on
    // one side only.
    if (!(boxX0 < boxX1) || !(rowY0 < rowY1)) return;
    addDirtyRect(int(boxX0), int(rowY0), int(boxX1) - int(boxX0), int(rowY1) - int(rowY0));

    // Inverse mapping: the corners land on source (0, 0) and (W - 1, H - 1).
    const float uScale = float(spriteW - 1) / (2 * halfW), vScale = float(spriteH - 1) / (2 * halfH);
    // One pixel to the right moves the source point by cos * uScale in u and -sin * vScale in v.
    const float du = cosA * uScale, dv = -sinA * vScale;
    const uint32_t m = static_cast<uint32_t>(blit::fadeMultiplier(blit::opacityByte(o)));

    for (int y = int(rowY0); y < int(rowY1); ++y) {
        const float fy = float(y);
        // Each row is cut against the four edges. The rotated rectangle is convex, so the
        // crossings bound one span; a row that meets no edge keeps spanL above spanR and is
        // skipped.
        float spanL = INFINITY, spanR = -INFINITY;
        for (int e = 0; e < 4; ++e) {
            const Point& a = corners[e];
            const Point& b = corners[(e + 1) % 4];
            // The half-open test counts a row through a corner on only one of the two edges that
            // meet there. It also skips horizontal edges, whose b.y - a.y would be 0.
            if ((a.y <= fy && fy < b.y) || (b.y <= fy && fy < a.y)) {
                const float xe = a.x + (fy - a.y) * (b.x - a.x) / (b.y - a.y);
                spanL = std::min(spanL, xe), spanR = std::max(spanR, xe);
            }
        }
        const float x0 = std::max(std::ceil(spanL), float(clip.left));
        const float x1 = std::min(std::ceil(spanR), float(clip.right));
        if (!(x0 < x1)) continue;
        const float rx = x0 - cx, ry = fy - cy;
        // u and v are computed for the first pixel of the span and then stepped, not recomputed.
        float u = ((rx * cosA + ry * sinA) + halfW) * uScale;
        float v = ((-rx * sinA + ry * cosA) + halfH) * vScale;
        uint32_t* out = target + std::size_t(y) * std::size_t(width);
        for (int x = int(x0); x < int(x1); ++x, u += du, v += dv) {
            uint32_t alpha;
            const uint32_t colour = sample(*sprite, u, v, alpha);
            const uint32_t e = blit::weighted(alpha, m);
            out[x] = e >= 255 ? colour : blit::mixColour(out[x], colour, e);
        }
    }
}

}  // namespace gfx
