#pragma once

// Menus loaded from the game's script or from small scripts lent as built-in files, a screen to
// draw them on, the menu font on a one-colour sheet, and one frame of pointer input at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font_tables.h"
#include "gfx/gif_builder.h"
#include "gfx/resource_test_files.h"
#include "menu/menu_system.h"

using gfx::kHighScoreFontGlyphs;
using gfx::kHighScoreFontValues;

namespace menu_test {

using menu::MenuSystem;
using menu::Origin;

// Every pixel of the font sheet, so drawn text shows in this colour.
constexpr uint32_t kTextColour = 0xFF20C040u;

// A one-colour picture as a GIF file.
inline std::vector<uint8_t> solidGif(int width, int height, uint32_t rgb) {
    GifImage image;
    image.width = width;
    image.height = height;
    image.codes = encodeLiterals(std::vector<uint8_t>(size_t(width) * size_t(height), 1), 2, true);
    return buildGif(width, height, {0x000000u, rgb}, image);
}

enum class Button { Up, Press, Hold, Release };

class MenuTest : public ::testing::Test {
protected:
    MenuTest()
        : surface_(nullptr, 640, 480),
          font_(&surface_, fontSheet(), &kHighScoreFontGlyphs[0][0], kHighScoreFontValues) {
        clearFrame();
    }

    std::unique_ptr<MenuSystem> loadGame() { return std::make_unique<MenuSystem>(&font_, "resources\\menu.txt"); }

    // Loads `script` as the built-in file "tests\menu.txt".
    std::unique_ptr<MenuSystem> load(const std::string& script) {
        LentFile file("TESTS\\MENU.TXT", bytesOf(script));
        return std::make_unique<MenuSystem>(&font_, "tests\\menu.txt");
    }

    // A picture the next scripts can name, until the test ends.
    void lendPicture(const std::string& name, std::vector<uint8_t> bytes) {
        lent_.push_back(std::make_unique<LentFile>(name, std::move(bytes)));
    }

    const std::vector<std::string>& fatalMessages() const { return FatalCatcher::messages(); }

    // One frame of input; gives what update gave.
    static int frame(MenuSystem& menus, int x, int y, Button button, Origin origin = {}, float dt = 0.02f) {
        menus.updateHover(x, y, origin);
        return menus.update(x, y, origin, button == Button::Release, button == Button::Hold, button == Button::Press,
                            dt);
    }

    // The button goes down and comes up at one point.
    static int click(MenuSystem& menus, int x, int y, Origin origin = {}) {
        frame(menus, x, y, Button::Press, origin);
        return frame(menus, x, y, Button::Release, origin);
    }

    void clearFrame() {
        std::fill(surface_.frame, surface_.frame + surface_.pixelCount, 0xFF000000u);
        surface_.resetClip();
    }

    uint32_t pixel(int x, int y) const { return surface_.frame[y * 640 + x]; }

    // What the frame holds after drawing `menus` equals what `expected` paints on a black screen.
    void expectDrawnAs(MenuSystem& menus, const std::function<void(gfx::Surface&)>& expected, Origin origin = {},
                       float opacity = 1.0f) {
        clearFrame();
        menus.draw(0.0f, surface_, origin, opacity);
        gfx::Surface reference(nullptr, 640, 480);
        std::fill(reference.frame, reference.frame + reference.pixelCount, 0xFF000000u);
        expected(reference);
        int differing = 0, firstX = -1, firstY = -1;
        for (int i = 0; i < surface_.pixelCount; ++i) {
            if (surface_.frame[i] == reference.frame[i]) continue;
            if (differing++ == 0) firstX = i % 640, firstY = i / 640;
        }
        EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY << ")";
    }

    // Bounding box (x0, y0, x1, y1 inclusive) of the pixels of `colour`; x0 = -1 when none.
    std::vector<int> boxOf(uint32_t colour) const {
        int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel(x, y) == colour)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        if (x1 < 0) return {-1, -1, -1, -1};
        return {x0, y0, x1, y1};
    }

    gfx::Surface surface_;
    gfx::BitmapFont font_;

private:
    static gfx::Sprite fontSheet() {
        gfx::Sprite sheet(274, 53);
        sheet.fill(kTextColour);
        return sheet;
    }

    FatalCatcher fatal_;
    std::vector<std::unique_ptr<LentFile>> lent_;
};

}  // namespace menu_test
