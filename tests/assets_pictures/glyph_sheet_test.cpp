/*
 * Checks the three font sheets' alpha pictures against the glyph tables in gfx/font_tables.h.
 * Every glyph box must hold ink in the rows the game draws, and nothing may be inked outside those
 * drawn parts. The general font's dark and white colour sheets must also reach the expected
 * brightness. kSheets pairs each sheet with its table and the number of glyphs to check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "picture_catalogue.h"

using gfx::Sprite;
using gfx::kBigDigitGlyphs;
using gfx::kGeneralFontGlyphs;
using gfx::kGlyphValues;
using gfx::kHighScoreFontGlyphs;

namespace {

// As read here, a glyph row holds the character at index 0 and left, top and right (inclusive) at
// 1, 2 and 3; index 4 with index 2 gives the line height.
struct FontSheet {
    const char* name;
    const char* colour;
    const char* alpha;
    const int32_t (*glyphs)[kGlyphValues];
    // Must not exceed the table's row count, since every row up to it is read.
    int glyphCount;
};

const FontSheet kSheets[] = {
    {"menu", "resources\\gfx\\hsfont.jpg", "resources\\gfx\\hsfonta.gif", kHighScoreFontGlyphs, 88},
    {"big digits", "resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif", kBigDigitGlyphs, 12},
    {"general", "resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif", kGeneralFontGlyphs, 68},
};

// The rows the game draws of a glyph: its box top and the font's line height (the first
// glyph's box height); a taller box loses its bottom rows.
int drawnRows(const FontSheet& sheet) { return sheet.glyphs[0][4] - sheet.glyphs[0][2]; }

TEST(GlyphSheets, EveryGlyphBoxHoldsInkInTheRowsTheGameDraws) {
    for (const FontSheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const Sprite alpha(sheet.alpha, true);
        ASSERT_FALSE(alpha.empty());
        const int rows = drawnRows(sheet);
        for (int g = 0; g < sheet.glyphCount; ++g) {
            const int32_t* box = sheet.glyphs[g];
            int ink = 0;
            // Each box is scanned from its own top for the first glyph's height, and across to its
            // inclusive right edge.
            for (int y = box[2]; y < box[2] + rows; ++y) {
                // A blue byte above 128 counts as ink; the bool adds 0 or 1.
                for (int x = box[1]; x <= box[3]; ++x) ink += blueOf(alpha.pixels[y * alpha.width + x]) > 128;
            }
            // At least three inked pixels; the glyph is printed as its character for the log.
            EXPECT_GE(ink, 3) << "glyph " << char(box[0]);
        }
    }
}

TEST(GlyphSheets, NothingIsInkedOutsideTheDrawnPartOfTheBoxes) {
    for (const FontSheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const Sprite alpha(sheet.alpha, true);
        ASSERT_FALSE(alpha.empty());
        // Marks every pixel covered by some glyph's drawn rows; overlapping boxes simply mark a
        // pixel twice.
        std::vector<bool> inside(size_t(alpha.pixelCount), false);
        const int rows = drawnRows(sheet);
        for (int g = 0; g < sheet.glyphCount; ++g) {
            const int32_t* box = sheet.glyphs[g];
            for (int y = box[2]; y < box[2] + rows; ++y) {
                for (int x = box[1]; x <= box[3]; ++x) inside[size_t(y) * size_t(alpha.width) + size_t(x)] = true;
            }
        }
        for (int i = 0; i < alpha.pixelCount; ++i) {
            if (inside[size_t(i)]) continue;
            // Turns the linear index back into x and y for the message.
            ASSERT_EQ(blueOf(alpha.pixels[i]), 0) << "x " << i % alpha.width << " y " << i / alpha.width;
        }
    }
}

// Mean brightness of the fully opaque (letter core) pixels of a colour sheet.
double coreBrightness(const char* colour, const char* alphaPath) {
    // Only pixels whose top (alpha) byte is at least 250 count. Each adds the mean of its R, G and
    // B. The function returns -1 when no pixel qualifies.
    const Sprite sheet(colour, alphaPath, true);
    double sum = 0;
    int count = 0;
    for (int i = 0; i < sheet.pixelCount; ++i) {
        if ((sheet.pixels[i] >> 24) < 250) continue;
        sum += (channel(sheet.pixels[i], 16) + channel(sheet.pixels[i], 8) + channel(sheet.pixels[i], 0)) / 3.0;
        ++count;
    }
    return count ? sum / count : -1;
}

TEST(GlyphSheets, TheGeneralFontIsDarkAndItsWhiteTwinIsWhite) {
    // Both colour sheets are paired with the same alpha picture, so they are measured over the
    // same pixels.
    EXPECT_LT(coreBrightness("resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif"), 90.0);
    EXPECT_GT(coreBrightness("resources\\gfx\\genfontw.jpg", "resources\\gfx\\genfonta.gif"), 220.0);
}

}  // namespace
