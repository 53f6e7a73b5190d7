/*
 * Draws a sprite, or a rectangle of it, onto the surface's target pixels as a plain copy, a
 * source-alpha blend or a blend faded by an opacity. The whole-sprite calls forward to their
 * region versions with the full sprite size. Copies clip through blit::clipSpriteArea, mark the
 * clipped area dirty and memcpy it row by row. Blends go through blit::drawSpriteArea with the
 * current kernel set's alphaArea, a weight multiplier and the alpha bits to write.
 */
#include <cstring>

#include "gfx/blit_area.h"
#include "gfx/blit_arithmetic.h"
#include "gfx/blit_clip.h"
#include "gfx/blit_kernels.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

bool clipped(const Surface& surface, const Sprite* sprite, int x, int y, int sx, int sy, int w, int h,
             blit::SpriteArea& area) {
    // Any missing pixel buffer ends the copy with nothing drawn or marked dirty.
    if (sprite == nullptr || sprite->pixels == nullptr || surface.target == nullptr) return false;
    return blit::clipSpriteArea(surface.clip, sprite->width, sprite->height, x, y, sx, sy, w, h, area);
}

// Rows of the clipped area handed to a row operation: (destination row, source row, length).
template <typename RowOp>
void forEachRow(Surface& surface, const Sprite& sprite, const blit::SpriteArea& area, RowOp op) {
    // Offsets are built in size_t so that row times width can't overflow int on large buffers.
    uint32_t* dst = surface.target + std::size_t(area.y) * std::size_t(surface.width) + area.x;
    const uint32_t* src = sprite.pixels + std::size_t(area.sy) * std::size_t(sprite.width) + area.sx;
    for (int row = 0; row < area.h; ++row) {
        op(dst, src, area.w);
        // Each pointer steps by its own row length, since surface and sprite widths differ.
        dst += surface.width;
        src += sprite.width;
    }
}

// Alpha blending with weight multiplier m (256: the source alpha itself).
void alphaBlit(Surface& surface, const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, int m,
               uint32_t alphaBits) {
    blit::drawSpriteArea(surface, sprite, x, y, sx, sy, w, h, blit::kernels().alphaArea, m, alphaBits);
}

}  // namespace

void Surface::blit(const Sprite* sprite, int x, int y) {
    if (sprite == nullptr) return;
    blitRegion(sprite, x, y, 0, 0, sprite->width, sprite->height);
}

void Surface::blitRegion(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h) {
    blit::SpriteArea area;
    if (!clipped(*this, sprite, x, y, sx, sy, w, h, area)) return;
    // Only the clipped area is marked dirty, not the requested one.
    addDirtyRect(area.x, area.y, area.w, area.h);
    forEachRow(*this, *sprite, area, [](uint32_t* dst, const uint32_t* src, int n) {
        std::memcpy(dst, src, std::size_t(n) * sizeof(uint32_t));
    });
}

void Surface::blitAlpha(const Sprite* sprite, int x, int y) {
    if (sprite == nullptr) return;
    blitRegionAlpha(sprite, x, y, 0, 0, sprite->width, sprite->height);
}

void Surface::blitRegionAlpha(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h) {
    // Multiplier 256 with alpha bits 0xFF000000 is the pair the SSE2 kernel treats as a plain
    // source-alpha blend.
    alphaBlit(*this, sprite, x, y, sx, sy, w, h, 256, 0xFF000000u);
}

void Surface::blitAlphaFaded(const Sprite* sprite, int x, int y, float o) {
    if (sprite == nullptr) return;
    blitRegionAlphaFaded(sprite, x, y, 0, 0, sprite->width, sprite->height, o);
}

void Surface::blitRegionAlphaFaded(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, float o) {
    // Written as a negated test so that zero, negative and NaN opacities all draw nothing.
    if (!(o > 0.0f)) return;
    if (o >= 1.0f) {
        blitRegionAlpha(sprite, x, y, sx, sy, w, h);
        return;
    }
    // Below full opacity, the weight derived from o is passed along with alpha bits 0.
    alphaBlit(*this, sprite, x, y, sx, sy, w, h, blit::fadeMultiplier(blit::opacityByte(o)), 0);
}

}  // namespace gfx
