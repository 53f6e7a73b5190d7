/*
 * Places a picture-backed panel and draws it faded, with optional Yes and No buttons along its
 * bottom edge. The panel's size always comes from its picture; a null picture gives 0 by 0.
 */
#include "app/panel.h"

#include "app/button.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace app {

void Panel::placeAt(int left, int top, const gfx::Sprite* picture) {
    x = left;
    y = top;
    image = picture;
    width = picture != nullptr ? picture->width : 0;
    height = picture != nullptr ? picture->height : 0;
}

void Panel::centreOn(int cx, int cy, const gfx::Sprite* picture) {
    const int w = picture != nullptr ? picture->width : 0;
    const int h = picture != nullptr ? picture->height : 0;
    // For example, a 200 by 100 picture centred on (320, 240) gets its corner at (220, 190).
    placeAt(cx - w / 2, cy - h / 2, picture);
}

void Panel::draw(gfx::Surface& surface, float opacity, const ButtonPainter& buttons) const {
    if (image != nullptr) surface.blitAlphaFaded(image, x, y, opacity);
    if (!showYesNo) return;
    // The buttons sit 53 pixels above the bottom. No starts 90 from the right edge, so its
    // 70-pixel width leaves 20, matching Yes.
    const int top = y + height - 53;
    buttons.draw("Yes", x + 20, top, kButtonWidth, kButtonHeight, 0, 0, 100, opacity);
    buttons.draw("No", x + width - 90, top, kButtonWidth, kButtonHeight, 0, 0, 100, opacity);
}

}  // namespace app
