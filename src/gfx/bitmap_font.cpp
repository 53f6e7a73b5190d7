/*
 * Draws text from a sheet of glyph pictures. setGlyphs turns a flat table into per-code sheet
 * rectangles and a shared line height. measure and the start helpers place each line by its width,
 * and the draw methods blit glyph by glyph through the surface. Opacity is state kept between
 * calls: every draw method returns early at 0 or below, and drawTextWave may lower it. Codes 128
 * and up end drawing at that character and make a measured text 0 wide.
 */
#include "gfx/bitmap_font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gfx/surface.h"

namespace gfx {

namespace {

// Going through unsigned char turns bytes above 127 into codes 128 to 255 rather than negatives.
int codeOf(char c) { return static_cast<unsigned char>(c); }

bool isDrawable(int code) { return code < BitmapFont::kGlyphSlots; }

int countLineFeeds(std::string_view text) {
    int count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

}  // namespace

BitmapFont::BitmapFont(Surface* surface, const char* colourPath, const char* alphaPath, const int32_t* glyphTable,
                       int valueCount, bool fromResource)
    : surface_(surface),
      sheet_(alphaPath ? Sprite(colourPath, alphaPath, fromResource) : Sprite(colourPath, fromResource)) {
    setGlyphs(glyphTable, valueCount);
}

BitmapFont::BitmapFont(Surface* surface, Sprite&& sheet, const int32_t* glyphTable, int valueCount)
    : surface_(surface), sheet_(std::move(sheet)) {
    setGlyphs(glyphTable, valueCount);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::setGlyphs(const int32_t* table, int valueCount) {
    // The first glyph of a table fixes the height of every glyph: the sheets are cut in bands
    // and all bands share the first one's height.
    lineHeight_ = 1000;
    for (int i = 0; i + 5 <= valueCount; i += 5) {
        const int32_t code = table[i];
        const int32_t x0 = table[i + 1], y0 = table[i + 2], x1 = table[i + 3], y1 = table[i + 4];
        // The height resets whenever an entry's bottom y1 lies above the current height. If the
        // first glyph covers rows 0 to 15, the height is 15 and the half is 7. A later glyph on
        // rows 16 to 31 keeps that height, since 31 is not below 15.
        if (y1 < lineHeight_) {
            lineHeight_ = y1 - y0;
            halfLine_ = lineHeight_ / 2;
        }
        // The height check runs before this line, so an out-of-range code can still set the line
        // height. A repeated code overwrites the earlier entry.
        if (code < 0 || code >= kGlyphSlots) continue;
        // The width counts both end columns, so x0 10 and x1 15 give 6. Every glyph takes the
        // shared line height.
        glyphs_[code] = Glyph{true, x0, y0, x1 - x0 + 1, lineHeight_};
    }
}

float BitmapFont::measure(std::string_view text, bool stopAtLineFeed) const {
    float width = 0.0f;
    for (char c : text) {
        const int code = codeOf(c);
        // A single undrawable byte makes the whole text measure 0.
        if (!isDrawable(code)) return 0.0f;
        if (c == '\n' && stopAtLineFeed) break;
        // A space adds spaceWidth_, plus its glyph if the space has one. Every glyph adds spacing_
        // after it, the last one included, so widths 6 and 7 with spacing 1 measure 15.
        if (c == ' ') width += static_cast<float>(spaceWidth_);
        const Glyph& g = glyphs_[code];
        if (g.present) width += static_cast<float>(g.width) + spacing_;
    }
    return width;
}

int BitmapFont::textWidth(std::string_view text) const { return static_cast<int>(measure(text, false)); }

int BitmapFont::lineWidth(std::string_view text) const { return static_cast<int>(measure(text, true)); }

float BitmapFont::lineStart(std::string_view text, int x, int align) const {
    // lineWidth stops at the first line feed. Passing the rest of the text after each feed
    // therefore aligns every line by its own width.
    if (align == kAlignCentre) return static_cast<float>(x) - static_cast<float>(lineWidth(text)) / 2.0f;
    if (align == kAlignRight) return static_cast<float>(x - lineWidth(text));
    return static_cast<float>(x);
}

void BitmapFont::drawText(std::string_view text, int x, int y, int align) {
    // A negative opacity is as invisible as 0; the faded blit would turn it into garbage colours.
    if (opacity_ <= 0.0f || text.empty()) return;
    // The first line is raised by half a line for each line feed, so the block sits around y. With
    // two feeds and a half line of 7, drawing starts at y - 21.
    const int penY0 = y - halfLine_ - countLineFeeds(text) * halfLine_;
    int penY = penY0;
    float penX = lineStart(text, x, align);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int code = codeOf(c);
        if (!isDrawable(code)) return;
        if (c == '\n') {
            // Lines sit two pixels apart beyond the glyph height.
            penY += lineHeight_ + 2;
            penX = lineStart(text.substr(i + 1), x, align);
            continue;
        }
        if (c == ' ') penX += static_cast<float>(spaceWidth_);
        const Glyph& g = glyphs_[code];
        if (!g.present) continue;
        const int px = static_cast<int>(penX);
        // Full opacity uses the plain alpha blit; any other value goes through the faded blit.
        if (opacity_ == 1.0f) surface_->blitRegionAlpha(&sheet_, px, penY, g.x, g.y, g.width, g.height);
        else surface_->blitRegionAlphaFaded(&sheet_, px, penY, g.x, g.y, g.width, g.height, opacity_);
        penX += static_cast<float>(g.width) + spacing_;
    }
}

float BitmapFont::singleLineStart(std::string_view text, int x, int align) const {
    float start = static_cast<float>(x);
    // Uses the whole text's width, line feeds included, since glow and wave draw one line only.
    if (align == kAlignCentre) start -= static_cast<float>(textWidth(text)) / 2.0f;
    if (align == kAlignRight) start -= static_cast<float>(textWidth(text));
    return start;
}

bool BitmapFont::claimFullClip() {
    const platform::EdgeRect& clip = surface_->clip;
    // Draws only when the clip starts at or before the origin and its far edges are not negative.
    // The dirty rectangle then spans from the origin to the clip's right and bottom.
    if (clip.left > 0 || clip.top > 0 || clip.right < 0 || clip.bottom < 0) return false;
    surface_->addDirtyRect(0, 0, clip.right, clip.bottom);
    return true;
}

void BitmapFont::drawTextGlow(std::string_view text, int x, int y, int align, int level) {
    if (opacity_ <= 0.0f || text.empty()) return;
    if (!claimFullClip()) return;
    float penX = singleLineStart(text, x, align);
    const int penY = y - halfLine_;
    for (char c : text) {
        const int code = codeOf(c);
        if (!isDrawable(code)) return;
        if (c == ' ') penX += static_cast<float>(spaceWidth_);
        const Glyph& g = glyphs_[code];
        if (!g.present) continue;
        const int px = static_cast<int>(penX);
        // level is used only at full opacity; a faded glow is an ordinary faded blit.
        if (opacity_ == 1.0f) surface_->dodgeRegion(&sheet_, px, penY, g.x, g.y, g.width, g.height, level);
        else surface_->blitRegionAlphaFaded(&sheet_, px, penY, g.x, g.y, g.width, g.height, opacity_);
        penX += static_cast<float>(g.width) + spacing_;
    }
}

void BitmapFont::drawTextWave(std::string_view text, int x, int y, int align, float amplitude, float phase,
                              float phaseStep, float fadeStep) {
    if (opacity_ <= 0.0f || text.empty()) return;
    if (!claimFullClip()) return;
    float penX = singleLineStart(text, x, align);
    const float y0 = static_cast<float>(y - halfLine_);
    // Only full opacity with no fade step takes the plain blit.
    const bool fading = !(opacity_ == 1.0f && fadeStep == 0.0f);
    for (char c : text) {
        const int code = codeOf(c);
        if (!isDrawable(code)) return;
        if (c == ' ') penX += static_cast<float>(spaceWidth_);
        const Glyph& g = glyphs_[code];
        if (!g.present) continue;
        const int px = static_cast<int>(penX);
        // Each drawn glyph sits amplitude * sin(phase) off the line. Phase advances only past
        // drawn glyphs, so a space without a glyph leaves the next glyph at the same height.
        const int py = static_cast<int>(y0 + amplitude * std::sin(phase));
        if (!fading) {
            surface_->blitRegionAlpha(&sheet_, px, py, g.x, g.y, g.width, g.height);
        } else {
            surface_->blitRegionAlphaFaded(&sheet_, px, py, g.x, g.y, g.width, g.height, opacity_);
            // The fade carries over to later calls on purpose: the caller sets the opacity again.
            opacity_ -= fadeStep;
            // Opacity 1 with fadeStep 0.25 draws four glyphs, at 1, 0.75, 0.5 and 0.25, and then
            // stops. Until setOpacity is called again, every draw method returns at once.
            if (opacity_ <= 0.0f) return;
        }
        penX += static_cast<float>(g.width) + spacing_;
        phase += phaseStep;
    }
}

void BitmapFont::drawNumber(int n, int x, int y, int align) {
    // Sixteen bytes hold any 32-bit int in decimal with its sign.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    drawText(text, x, y, align);
}

void BitmapFont::drawFloat(double v, int x, int y, int align) {
    char text[352];  // "%f" of the largest double
    std::snprintf(text, sizeof text, "%f", v);
    drawText(text, x, y, align);
}

void BitmapFont::formatThousands(char (&out)[kNumberTextSize], int n) {
    // Digits of |n| without the sign, as unsigned so that the most negative int survives.
    const unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    char digits[12];
    // Commas are placed counting from the right: one goes before digit i whenever count - i
    // divides by 3. So -1234567 becomes (1,234,567).
    const int count = std::snprintf(digits, sizeof digits, "%u", magnitude);
    int pos = 0;
    if (n < 0) out[pos++] = '(';
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out[pos++] = ',';
        out[pos++] = digits[i];
    }
    if (n < 0) out[pos++] = ')';
    out[pos] = '\0';
}

}  // namespace gfx
