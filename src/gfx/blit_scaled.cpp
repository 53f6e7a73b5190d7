#include <algorithm>

#include "gfx/blit_arithmetic.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

// Sizes past this are not pictures any more; they would only overflow the stepping.
constexpr float kMaxScaledSize = 1 << 20;

// A sample index past the end of the pixels reads as transparent black.
inline uint32_t pixelOrZero(const Sprite& sprite, int64_t index) {
    return index < sprite.pixelCount ? sprite.pixels[index] : 0u;
}

// Four neighbours weighted by (255 - fx, fx) across and (255 - fy, fy) down; the weights sum to
// 255 squared, so the >> 16 leaves an opaque channel of 255 at 253.
inline uint32_t bilinear(uint32_t p, uint32_t q, uint32_t r, uint32_t s, int shift, uint32_t fx, uint32_t fy) {
    const uint32_t pc = (p >> shift) & 0xFF, qc = (q >> shift) & 0xFF;
    const uint32_t rc = (r >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
    return ((pc * (255 - fy) + rc * fy) * (255 - fx) + (qc * (255 - fy) + sc * fy) * fx) >> 16;
}

}  // namespace

void Surface::blitScaled(const Sprite* sprite, int x, int y, float s) {
    if (sprite == nullptr || sprite->pixels == nullptr || target == nullptr || s == 0.0f) return;
    const int spriteW = sprite->width, spriteH = sprite->height;
    const float scaledW = float(spriteW) * s, scaledH = float(spriteH) * s;
    if (!(scaledW < kMaxScaledSize) || !(scaledH < kMaxScaledSize)) return;
    const int newW = static_cast<int>(scaledW), newH = static_cast<int>(scaledH);
    if (newW <= 0 || newH <= 0) return;

    const int64_t left = int64_t(x) + (spriteW - newW) / 2, top = int64_t(y) + (spriteH - newH) / 2;
    const int64_t x0 = std::max<int64_t>(left, clip.left), y0 = std::max<int64_t>(top, clip.top);
    const int64_t x1 = std::min<int64_t>(left + newW, clip.right);
    const int64_t y1 = std::min<int64_t>(top + newH, clip.bottom);
    if (x1 <= x0 || y1 <= y0) return;
    addDirtyRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    const int64_t cutX = x0 - left, cutY = y0 - top;

    const int64_t stepX = (int64_t(spriteW) << 16) / newW, stepY = (int64_t(spriteH) << 16) / newH;
    const int64_t startCol = int64_t(spriteW) * cutX / newW;
    int64_t row = static_cast<int64_t>(float(cutY) / s);
    // The remainder by 65,535, not 65,536, is how the stepping has always started.
    const int64_t startFracX = cutX * stepX % 65535;
    int64_t fracY = cutY * stepY % 65535;

    for (int64_t dy = y0; dy < y1; ++dy) {
        const uint32_t fy = uint32_t(fracY >> 8) & 0xFF;
        uint32_t* out = target + dy * width;
        int64_t col = startCol, fracX = startFracX;
        for (int64_t dx = x0; dx < x1; ++dx) {
            const uint32_t fx = uint32_t(fracX >> 8) & 0xFF;
            const int64_t index = row * spriteW + col;
            const uint32_t p = pixelOrZero(*sprite, index), q = pixelOrZero(*sprite, index + 1);
            const uint32_t r = pixelOrZero(*sprite, index + spriteW), t = pixelOrZero(*sprite, index + spriteW + 1);
            const uint32_t a = bilinear(p, q, r, t, 24, fx, fy);
            if (a != 0) {
                const uint32_t colour = (bilinear(p, q, r, t, 16, fx, fy) << 16) |
                                        (bilinear(p, q, r, t, 8, fx, fy) << 8) | bilinear(p, q, r, t, 0, fx, fy);
                out[dx] = a == 255 ? colour : blit::mixColour(out[dx], colour, a);
            }
            fracX += stepX;
            col += fracX >> 16;
            fracX &= 0xFFFF;
        }
        fracY += stepY;
        row += fracY >> 16;
        fracY &= 0xFFFF;
    }
}

}  // namespace gfx
