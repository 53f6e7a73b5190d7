#pragma once

// A Surface over an output that shows nothing, and font sheets painted so that every glyph is
// an opaque block of its own colour: after drawing, a colour in the frame says which glyph
// landed there.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "platform/video_backend.h"

using gfx::BitmapFont;
using gfx::Sprite;
using gfx::Surface;
using gfx::kBigDigitGlyphs;
using gfx::kBigDigitValues;
using gfx::kGeneralFontGlyphs;
using gfx::kGeneralFontValues;
using gfx::kHighScoreFontGlyphs;
using gfx::kHighScoreFontValues;
using platform::Display;
using platform::EdgeRect;
using platform::Rect;

namespace font_test {

class NullVideoBackend : public platform::VideoBackend {
public:
    bool open(bool, int w, int h, int) override {
        pixels_.assign(static_cast<std::size_t>(w) * h, 0);
        width_ = w;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    int bitsPerPixel() const override { return 32; }
    uint32_t redMask() const override { return 0xFF0000; }
    uint32_t greenMask() const override { return 0xFF00; }
    uint32_t blueMask() const override { return 0xFF; }
    uint8_t* lock(int& pitch) override {
        pitch = width_ * 4;
        return reinterpret_cast<uint8_t*>(pixels_.data());
    }
    void unlock() override {}
    int present(const Rect*, int) override { return 0; }
    EdgeRect screenRect() const override { return {0, 0, 640, 480}; }

private:
    std::vector<uint32_t> pixels_;
    int width_ = 0;
    bool open_ = false;
};

// Colour of glyph `code` on a fake sheet (alpha byte left out).
inline uint32_t glyphColour(int code) { return 0x800000u | (uint32_t(code) << 8) | 0x40u; }

// A transparent sheet just big enough for the table, each glyph box (inclusive) filled opaque.
inline Sprite paintSheet(const int32_t* table, int valueCount) {
    int w = 1, h = 1;
    for (int i = 0; i + 5 <= valueCount; i += 5) {
        w = std::max(w, table[i + 3] + 1);
        h = std::max(h, table[i + 4] + 1);
    }
    Sprite sheet(w, h);
    std::fill(sheet.pixels, sheet.pixels + sheet.pixelCount, 0u);
    for (int i = 0; i + 5 <= valueCount; i += 5) {
        for (int y = table[i + 2]; y <= table[i + 4]; ++y)
            for (int x = table[i + 1]; x <= table[i + 3]; ++x)
                sheet.pixels[y * w + x] = 0xFF000000u | glyphColour(table[i]);
    }
    return sheet;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

class FontFixture {
public:
    FontFixture() : display_(backend_), surface_(&display_, 640, 480) { clearFrame(0); }

    Surface& surface() { return surface_; }

    std::unique_ptr<BitmapFont> makeFont(const int32_t* table, int valueCount, float spacing) {
        auto font = std::make_unique<BitmapFont>(&surface_, paintSheet(table, valueCount), table, valueCount);
        font->setSpacing(spacing);
        return font;
    }
    std::unique_ptr<BitmapFont> generalFont() { return makeFont(&kGeneralFontGlyphs[0][0], kGeneralFontValues, -1.0f); }
    std::unique_ptr<BitmapFont> bigDigits() { return makeFont(&kBigDigitGlyphs[0][0], kBigDigitValues, -1.0f); }
    std::unique_ptr<BitmapFont> menuFont() { return makeFont(&kHighScoreFontGlyphs[0][0], kHighScoreFontValues, 1.0f); }

    void clearFrame(uint32_t argb) {
        std::fill(surface_.frame, surface_.frame + 640 * 480, argb);
        surface_.dirtyCount = 0;
    }

    uint32_t pixel(int x, int y) const { return surface_.frame[y * 640 + x]; }

    // Bounding box of the frame pixels showing glyph `code` at full strength; empty if none.
    Box find(int code) const { return findColour(glyphColour(code)); }

    // Bounding box of the frame pixels of colour 0xRRGGBB, whatever their alpha byte.
    Box findColour(uint32_t colour) const {
        int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((pixel(x, y) & 0xFFFFFF) == colour) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    // Number of frame pixels that differ from `argb`.
    int countChanged(uint32_t argb) const {
        return static_cast<int>(
            std::count_if(surface_.frame, surface_.frame + 640 * 480, [argb](uint32_t p) { return p != argb; }));
    }

private:
    NullVideoBackend backend_;
    Display display_;
    Surface surface_;
};

}  // namespace font_test
