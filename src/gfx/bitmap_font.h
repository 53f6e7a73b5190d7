#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/sprite.h"

namespace gfx {

class Surface;

// Text drawn from a sheet of character pictures. The glyph table says where each of the 128
// character codes sits on the sheet; codes without an entry are skipped.
class BitmapFont {
public:
    static constexpr int kGlyphSlots = 128;
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    // formatThousands writes at most 15 characters and a terminator.
    static constexpr int kNumberTextSize = 16;

    struct Glyph {
        bool present = false;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Loads the sheet (colour alone when alphaPath is null) and builds the glyphs from
    // valueCount int32 values, five per glyph: code, x0, y0, x1, y1.
    BitmapFont(Surface* surface, const char* colourPath, const char* alphaPath, const int32_t* glyphTable,
               int valueCount, bool fromResource);
    // Takes a sheet that is already in memory.
    BitmapFont(Surface* surface, Sprite&& sheet, const int32_t* glyphTable, int valueCount);
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    void setGlyphs(const int32_t* table, int valueCount);
    void setSpacing(float value) { spacing_ = value; }
    void setSpaceWidth(int value) { spaceWidth_ = value; }
    void setOpacity(float value) { opacity_ = value; }

    int textWidth(std::string_view text) const;
    int lineWidth(std::string_view text) const;

    void drawText(std::string_view text, int x, int y, int align);
    void drawTextGlow(std::string_view text, int x, int y, int align, int level);
    void drawTextWave(std::string_view text, int x, int y, int align, float amplitude, float phase, float phaseStep,
                      float fadeStep);
    void drawNumber(int n, int x, int y, int align);
    void drawFloat(double v, int x, int y, int align);

    // Decimal with "," between groups of three; negative numbers in parentheses.
    static void formatThousands(char (&out)[kNumberTextSize], int n);

    Surface* surface() const { return surface_; }
    const Sprite& sheet() const { return sheet_; }
    const Glyph& glyph(int code) const { return glyphs_[code]; }
    float spacing() const { return spacing_; }
    int spaceWidth() const { return spaceWidth_; }
    int lineHeight() const { return lineHeight_; }
    int halfLine() const { return halfLine_; }
    float opacity() const { return opacity_; }

private:
    float measure(std::string_view text, bool stopAtLineFeed) const;
    float lineStart(std::string_view text, int x, int align) const;
    // Glow and wave place one line by the width of the whole text.
    float singleLineStart(std::string_view text, int x, int align) const;
    // The glow and the wave draw only under the full-screen clip and mark it all dirty.
    bool claimFullClip();

    Glyph glyphs_[kGlyphSlots];
    Surface* surface_;
    Sprite sheet_;
    float spacing_ = 1.0f;
    int32_t spaceWidth_ = 5;
    int32_t lineHeight_ = 0;
    int32_t halfLine_ = 0;
    float opacity_ = 1.0f;
};

}  // namespace gfx
