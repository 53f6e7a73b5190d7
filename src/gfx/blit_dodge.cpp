/*
 * Colour-dodges sprites onto a surface, brightening each destination channel c to min(255, c * 256
 * / f), where f falls as the weighted sprite alpha rises. The public methods turn an opacity or
 * level into the multiplier m and alpha bits the kernels expect. They then pass the area to the
 * active dodgeArea kernel through blit::drawSpriteArea. blitBrightened instead walks the clipped
 * area itself with overSprite and a per-pixel lambda.
 */
#include "gfx/blit_area.h"
#include "gfx/blit_arithmetic.h"
#include "gfx/blit_clip.h"
#include "gfx/blit_kernels.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

// Runs a row operation over the clipped sprite area after recording it as dirty.
template <typename RowOp>
void overSprite(Surface& surface, const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, RowOp op) {
    // A null sprite, null pixels or a null target draws nothing and marks nothing dirty.
    if (sprite == nullptr || sprite->pixels == nullptr || surface.target == nullptr) return;
    blit::SpriteArea area;
    if (!blit::clipSpriteArea(surface.clip, sprite->width, sprite->height, x, y, sx, sy, w, h, area)) return;
    surface.addDirtyRect(area.x, area.y, area.w, area.h);
    uint32_t* dst = surface.target + std::size_t(area.y) * std::size_t(surface.width) + area.x;
    const uint32_t* src = sprite->pixels + std::size_t(area.sy) * std::size_t(sprite->width) + area.sx;
    for (int row = 0; row < area.h; ++row) {
        op(dst, src, area.w);
        // Each pointer steps by its own width, because surface rows and sprite rows differ in
        // length.
        dst += surface.width;
        src += sprite->width;
    }
}

void dodgeArea(Surface& surface, const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, int m,
               uint32_t alphaBits) {
    blit::drawSpriteArea(surface, sprite, x, y, sx, sy, w, h, blit::kernels().dodgeArea, m, alphaBits);
}

}  // namespace

void Surface::dodge(const Sprite* sprite, int x, int y) {
    if (sprite == nullptr) return;
    // With m at 256, an alpha of 255 gives f = 255 - 255 = 0, which is raised to 1, so every
    // non-zero channel saturates to 255.
    dodgeArea(*this, sprite, x, y, 0, 0, sprite->width, sprite->height, 256, 0xFF000000u);
}

void Surface::dodgeFaded(const Sprite* sprite, int x, int y, float o) {
    // A NaN, zero or negative opacity draws nothing; an opacity of 1 or more takes the
    // full-strength path.
    if (sprite == nullptr || !(o > 0.0f)) return;
    if (o >= 1.0f) {
        dodge(sprite, x, y);
        return;
    }
    dodgeArea(*this, sprite, x, y, 0, 0, sprite->width, sprite->height, blit::fadeMultiplier(blit::opacityByte(o)),
              0xFF000000u);
}

void Surface::dodgeRegion(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, int level) {
    // Levels past 255 would make the divisor negative.
    if (level <= 0) return;
    // The level is used as the multiplier m, so a level of 255 with alpha 255 gives f = 255 - 254
    // = 1, and the written pixels get alpha byte 0.
    dodgeArea(*this, sprite, x, y, sx, sy, w, h, level > 255 ? 255 : level, 0);
}

void Surface::blitBrightened(const Sprite* sprite, int x, int y, float o) {
    if (sprite == nullptr) return;
    const uint32_t m = static_cast<uint32_t>(blit::fadeMultiplier(blit::opacityByte(o)));
    overSprite(*this, sprite, x, y, 0, 0, sprite->width, sprite->height,
               [m](uint32_t* dst, const uint32_t* src, int n) {
                   for (int i = 0; i < n; ++i) {
                       const uint32_t s = src[i];
                       // Clear source pixels are skipped, and the destination there is left as it
                       // was.
                       if (s == 0 || (s >> 24) == 0) continue;
                       uint32_t f = 255 - blit::weighted(s >> 24, m);
                       if (f == 0) f = 1;
                       // Dodges the source colour, not the destination, so the old destination
                       // value plays no part in the result.
                       dst[i] = blit::dodgeColour(s, f);
                   }
               });
}

}  // namespace gfx
