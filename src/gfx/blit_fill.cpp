/*
 * Fills and outlines axis-aligned rectangles in one packed colour. Each public method clips the
 * rectangle through clippedRect and records the clipped area as dirty. It then writes through
 * pixelAt: fillRect row by row and fillRectAlpha through the active fillAlphaRow kernel. The two
 * frame methods go through outline with a stride of 1 or 2.
 */
#include <algorithm>

#include "gfx/blit_arithmetic.h"
#include "gfx/blit_clip.h"
#include "gfx/blit_kernels.h"
#include "gfx/surface.h"

namespace gfx {

namespace {

bool clippedRect(const Surface& surface, int x, int y, int w, int h, platform::Rect& out) {
    // A null target counts as nothing to draw, and the clip is then not consulted.
    return surface.target != nullptr && blit::clipRect(surface.clip, x, y, w, h, out);
}

uint32_t* pixelAt(Surface& surface, int x, int y) {
    // Does no bounds check, so it must only get coordinates inside an already clipped rectangle.
    return surface.target + std::size_t(y) * std::size_t(surface.width) + x;
}

// The outline of r: all of its top and bottom rows and left and right columns, or with
// `step` 2 every second pixel of them, counted from the top-left corner.
void outline(Surface& surface, const platform::Rect& r, uint32_t colour, int step) {
    // A rectangle one pixel wide or tall has right equal to r.x or bottom equal to r.y, so the
    // same pixels are written twice with one colour. With step 2 and a width of 4, the top row
    // gets only offsets 0 and 2.
    const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    for (int x = r.x; x <= right; x += step) {
        *pixelAt(surface, x, r.y) = colour;
        *pixelAt(surface, x, bottom) = colour;
    }
    for (int y = r.y; y <= bottom; y += step) {
        *pixelAt(surface, r.x, y) = colour;
        *pixelAt(surface, right, y) = colour;
    }
}

}  // namespace

void Surface::fillRect(int x, int y, int w, int h, int r, int g, int b) {
    platform::Rect area;
    if (!clippedRect(*this, x, y, w, h, area)) return;
    addDirtyRect(area.x, area.y, area.w, area.h);
    const uint32_t colour = packRgb(r, g, b);
    for (int row = 0; row < area.h; ++row) std::fill_n(pixelAt(*this, area.x, area.y + row), area.w, colour);
}

void Surface::fillRectAlpha(int x, int y, int w, int h, int r, int g, int b, float o) {
    // A NaN, zero or negative opacity draws nothing; an opacity of 1 or more becomes a plain fill.
    if (!(o > 0.0f)) return;
    if (o >= 1.0f) {
        fillRect(x, y, w, h, r, g, b);
        return;
    }
    const int o8 = blit::opacityByte(o);
    platform::Rect area;
    if (!clippedRect(*this, x, y, w, h, area)) return;
    addDirtyRect(area.x, area.y, area.w, area.h);
    const uint32_t colour = packRgb(r, g, b);
    const blit::FillAlphaRowFn row = blit::kernels().fillAlphaRow;
    for (int i = 0; i < area.h; ++i) row(pixelAt(*this, area.x, area.y + i), area.w, colour, o8);
}

void Surface::frameRect(int x, int y, int w, int h, int r, int g, int b) {
    platform::Rect area;
    if (!clippedRect(*this, x, y, w, h, area)) return;
    addDirtyRect(area.x, area.y, area.w, area.h);
    outline(*this, area, packRgb(r, g, b), 1);
}

void Surface::dottedFrameRect(int x, int y, int w, int h, int r, int g, int b) {
    platform::Rect area;
    if (!clippedRect(*this, x, y, w, h, area)) return;
    addDirtyRect(area.x, area.y, area.w, area.h);
    outline(*this, area, packRgb(r, g, b), 2);
}

}  // namespace gfx
