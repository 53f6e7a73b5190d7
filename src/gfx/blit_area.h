#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/blit_clip.h"
#include "gfx/blit_kernels.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {

namespace blit {

// Hands the part of a sprite region that survives the clip to an area kernel, after recording
// it as dirty.
inline void drawSpriteArea(Surface& surface, const Sprite* sprite, int x, int y, int sx, int sy, int w, int h,
                           SpriteAreaFn kernel, int m, uint32_t alphaBits) {
    if (sprite == nullptr || sprite->pixels == nullptr || surface.target == nullptr) return;
    SpriteArea area;
    if (!clipSpriteArea(surface.clip, sprite->width, sprite->height, x, y, sx, sy, w, h, area)) return;
    surface.addDirtyRect(area.x, area.y, area.w, area.h);
    kernel(surface.target + std::size_t(area.y) * std::size_t(surface.width) + area.x, surface.width,
           sprite->pixels + std::size_t(area.sy) * std::size_t(sprite->width) + area.sx, sprite->width, area.w, area.h,
           m, alphaBits);
}

}  // namespace blit

}  // namespace gfx
