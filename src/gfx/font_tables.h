#pragma once

#include <cstdint>

namespace gfx {

// Where each character sits on the game's font sheets. Each row is one glyph:
// character code, x0, y0, x1, y1 (x1 and y1 inclusive). A table is handed to
// BitmapFont::setGlyphs as its first value and the number of values (5 per row).
constexpr int kGlyphValues = 5;

extern const int32_t kHighScoreFontGlyphs[88][kGlyphValues];
extern const int32_t kBigDigitGlyphs[12][kGlyphValues];
extern const int32_t kGeneralFontGlyphs[68][kGlyphValues];

constexpr int kHighScoreFontValues = 88 * kGlyphValues;
constexpr int kBigDigitValues = 12 * kGlyphValues;
constexpr int kGeneralFontValues = 68 * kGlyphValues;

}  // namespace gfx
