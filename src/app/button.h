#pragma once

namespace gfx {
class BitmapFont;
class Surface;
}  // namespace gfx

namespace app {

struct CursorPosition;

// The framed text button of the panels and the game screens: a filled box with a white frame,
// brighter while the cursor is strictly inside, its text centred in the white font.
struct ButtonPainter {
    void draw(const char* text, int x, int y, int width, int height, int red, int green, int blue, float opacity) const;

    gfx::Surface* surface = nullptr;
    gfx::BitmapFont* font = nullptr;
    const CursorPosition* cursor = nullptr;
};

}  // namespace app
