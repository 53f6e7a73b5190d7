/*
 * Paints one button: the fill, brightened while the cursor is strictly inside, then a one-pixel
 * white frame just outside the box, then the text centred on it when a font is set.
 */
#include "app/button.h"

#include <algorithm>

#include "app/input_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"

namespace app {

namespace {

// Each non-zero channel gains 150, capped at 255: 100 becomes 250 and 200 becomes 255, while a
// zero stays zero so pure red stays pure red.
int brightened(int component) { return component != 0 ? std::min(component + 150, 255) : 0; }

}  // namespace

void ButtonPainter::draw(const char* text, int x, int y, int width, int height, int red, int green, int blue,
                         float opacity) const {
    if (cursor != nullptr && x < cursor->x && cursor->x < x + width && y < cursor->y && cursor->y < y + height) {
        red = brightened(red);
        green = brightened(green);
        blue = brightened(blue);
    }
    surface->fillRectAlpha(x, y, width, height, red, green, blue, opacity);
    surface->fillRectAlpha(x, y - 1, width + 1, 1, 255, 255, 255, opacity);
    surface->fillRectAlpha(x - 1, y - 1, 1, height + 2, 255, 255, 255, opacity);
    surface->fillRectAlpha(x + width, y, 1, height, 255, 255, 255, opacity);
    surface->fillRectAlpha(x - 1, y + height, width + 2, 1, 255, 255, 255, opacity);
    if (font == nullptr) return;
    font->setOpacity(opacity);
    font->drawText(text, x + width / 2, y + height / 2, gfx::BitmapFont::kAlignCentre);
}

}  // namespace app
