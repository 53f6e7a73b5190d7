#pragma once

#include <cstdint>

namespace gfx {
class Sprite;
class Surface;
}  // namespace gfx

namespace app {

struct ButtonPainter;

// A picture the options, the message box and the high scores are drawn on, with the menu of the
// screen inside it. Only the message box draws its own Yes and No buttons.
struct Panel {
    static constexpr int kButtonWidth = 70;
    static constexpr int kButtonHeight = 30;

    void placeAt(int x, int y, const gfx::Sprite* image);
    // Centred on the screen's middle.
    void centreOn(int cx, int cy, const gfx::Sprite* image);
    void draw(gfx::Surface& surface, float opacity, const ButtonPainter& buttons) const;

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    const gfx::Sprite* image = nullptr;
    bool showYesNo = false;
};

}  // namespace app
