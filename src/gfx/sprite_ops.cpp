// Sprite-to-sprite composition, used while pictures are put together at load time.
#include <algorithm>
#include <cstring>

#include "gfx/sprite.h"

namespace gfx {

namespace {

// A block clipped to both sprites; empty when nothing of it overlaps.
struct Block {
    // A target position (x, y), a source position (sx, sy) and a size, all in pixels.
    int x, y, sx, sy, w, h;
};

// Moves both corners inward until each lies inside its own sprite, then cuts the size to what both
// sprites still have room for. Example: x = -3, sx = 0, w = 10 on a 100-wide target and a 50-wide
// source gives x = 0, sx = 3, w = min(7, 100, 47) = 7.
bool clipBlock(const Sprite& target, const Sprite& source, Block& b) {
    // The sums run in 64 bits, so extreme arguments cannot overflow int before the block is cut.
    long long x = b.x, y = b.y, sx = b.sx, sy = b.sy, w = b.w, h = b.h;
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    if (sx < 0) {
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min({w, target.width - x, source.width - sx});
    h = std::min({h, target.height - y, source.height - sy});
    // An empty sprite has width 0, so its side of the minimum is already zero or negative; the
    // empty() checks also cover a sprite with a size but no pixels.
    if (w <= 0 || h <= 0 || target.empty() || source.empty()) return false;
    b = {int(x), int(y), int(sx), int(sy), int(w), int(h)};
    return true;
}

template <typename Combine>
void combineBlock(Sprite& target, const Sprite& source, Block b, Combine combine) {
    if (!clipBlock(target, source, b)) return;
    for (int row = 0; row < b.h; ++row) {
        uint32_t* d = target.pixels + size_t(b.y + row) * size_t(target.width) + size_t(b.x);
        const uint32_t* s = source.pixels + size_t(b.sy + row) * size_t(source.width) + size_t(b.sx);
        for (int i = 0; i < b.w; ++i) d[i] = combine(d[i], s[i]);
    }
}

// Moves one 8-bit channel of d toward s by a/256. Example: dc = 0, sc = 255, a = 128 gives (128 *
// 255) >> 8 = 127.
int mixChannel(uint32_t d, uint32_t s, int shift, int a) {
    const int dc = int((d >> shift) & 0xFF);
    const int sc = int((s >> shift) & 0xFF);
    return dc + ((a * (sc - dc)) >> 8);  // arithmetic shift: -0.5 rounds down to -1
}

}  // namespace

void Sprite::fill(uint32_t argb) { std::fill_n(pixels, pixelCount, argb); }

void Sprite::copyFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h) {
    Block b{x, y, sx, sy, w, h};
    // memmove rather than memcpy: the source may be this same sprite, and its rows may overlap the
    // target rows.
    if (!clipBlock(*this, source, b)) return;
    for (int row = 0; row < b.h; ++row) {
        std::memmove(pixels + size_t(b.y + row) * size_t(width) + size_t(b.x),
                     source.pixels + size_t(b.sy + row) * size_t(source.width) + size_t(b.sx),
                     size_t(b.w) * sizeof(uint32_t));
    }
}

void Sprite::copyColourFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h) {
    // Keeps each target pixel's alpha and takes only the source colour.
    combineBlock(*this, source, {x, y, sx, sy, w, h},
                 [](uint32_t d, uint32_t s) { return (d & 0xFF000000u) | (s & 0x00FFFFFFu); });
}

void Sprite::blendFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h) {
    combineBlock(*this, source, {x, y, sx, sy, w, h}, [](uint32_t d, uint32_t s) {
        const int a = int(s >> 24);
        // An opaque source pixel is copied whole. Any other alpha, 0 included, blends over the
        // target, and the result is always marked opaque.
        if (a == 255) return s;
        return 0xFF000000u | (uint32_t(mixChannel(d, s, 16, a)) << 16) | (uint32_t(mixChannel(d, s, 8, a)) << 8) |
               uint32_t(mixChannel(d, s, 0, a));
    });
}

// The same as copyFrom with both corners at 0, 0: the top-left w x h block.
void Sprite::copyRows(const Sprite& source, int w, int h) { copyFrom(source, 0, 0, 0, 0, w, h); }

}  // namespace gfx
