#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/font_fixture.h"

using gfx::BitmapFont;
using platform::Rect;

namespace {

using font_test::Box;
using font_test::FontFixture;

struct Placed {
    char code;
    Box box;
};

struct DrawCase {
    const char* name;
    const char* text;
    int x, y, align;
    std::vector<Placed> glyphs;  // every glyph the text shows; any other glyph must be absent
};

// General font: A is 10 wide, B 9, C 9; spacing -1, so a glyph's last column is covered by the
// next one; line height 19, half line 9.
const DrawCase kDrawCases[] = {
    {"two lines centred on the point",
     "A\nB",
     320,
     240,
     BitmapFont::kAlignCentre,
     {{'A', {315, 222, 10, 19}}, {'B', {316, 243, 9, 19}}}},
    {"left lines all start at x",
     "AB\nC",
     100,
     50,
     BitmapFont::kAlignLeft,
     {{'A', {100, 32, 9, 19}}, {'B', {109, 32, 9, 19}}, {'C', {100, 53, 9, 19}}}},
    {"right lines each end at x",
     "AB\nC",
     200,
     100,
     BitmapFont::kAlignRight,
     {{'A', {183, 82, 9, 19}}, {'B', {192, 82, 9, 19}}, {'C', {192, 103, 9, 19}}}},
    {"three lines centred vertically",
     "A\nB\nC",
     50,
     100,
     BitmapFont::kAlignLeft,
     {{'A', {50, 73, 10, 19}}, {'B', {50, 94, 9, 19}}, {'C', {50, 115, 9, 19}}}},
    {"a space advances by its width",
     "A B",
     10,
     20,
     BitmapFont::kAlignLeft,
     {{'A', {10, 11, 10, 19}}, {'B', {24, 11, 9, 19}}}},
    {"a high code ends the text",
     "A\x80"
     "B",
     10,
     20,
     BitmapFont::kAlignLeft,
     {{'A', {10, 11, 10, 19}}}},
    {"an odd width centres half a pixel left", "A", 320, 240, BitmapFont::kAlignCentre, {{'A', {315, 231, 10, 19}}}},
    {"glyphs off the left edge are clipped",
     "AB",
     -5,
     240,
     BitmapFont::kAlignLeft,
     {{'A', {0, 231, 4, 19}}, {'B', {4, 231, 9, 19}}}},
};

TEST(BitmapFontDrawText, PutsEachGlyphWhereTheAlignmentSays) {
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        FontFixture f;
        auto font = f.generalFont();
        font->drawText(c.text, c.x, c.y, c.align);
        for (const Placed& p : c.glyphs) EXPECT_EQ(f.find(p.code), p.box) << p.code;
        for (char code : std::string("ABC")) {
            const bool shown =
                std::any_of(c.glyphs.begin(), c.glyphs.end(), [code](const Placed& p) { return p.code == code; });
            if (!shown) {
                EXPECT_EQ(f.find(code), Box{}) << code;
            }
        }
    }
}

TEST(BitmapFontDrawText, MissingGlyphIsSkippedWithoutAdvancing) {
    FontFixture f;
    auto font = f.menuFont();  // no "_"; A is 9 wide, spacing +1
    font->drawText("A_B", 100, 100, BitmapFont::kAlignLeft);
    EXPECT_EQ(f.find('B').x, 110);
    EXPECT_EQ(f.find('B').h, 16);  // the capital band loses its lowest rows
}

TEST(BitmapFontDrawText, FadedWhenOpacityIsBelowOne) {
    FontFixture f;
    auto font = f.generalFont();
    font->setOpacity(0.5f);
    font->drawText("A", 10, 20, BitmapFont::kAlignLeft);
    // mix(0, c, fade(255) = 127) on each channel of 0x804140, alpha byte 0
    EXPECT_EQ(f.pixel(12, 15), 0x003F201Fu);
}

TEST(BitmapFontDrawText, NothingAtZeroOrNegativeOpacityOrForEmptyText) {
    for (float opacity : {0.0f, -0.25f, 1.0f}) {
        SCOPED_TRACE(opacity);
        FontFixture f;
        auto font = f.generalFont();
        font->setOpacity(opacity);
        font->drawText(opacity == 1.0f ? "" : "AB", 100, 100, BitmapFont::kAlignLeft);
        EXPECT_EQ(f.countChanged(0), 0);
        EXPECT_EQ(f.surface().dirtyCount, 0);
    }
}

TEST(BitmapFontDrawNumber, DecimalWithoutSeparators) {
    FontFixture f;
    auto font = f.bigDigits();
    font->drawNumber(1234, 320, 100, BitmapFont::kAlignCentre);
    // widths 13 + 18 + 18 + 17 = 66, so the line starts at 287
    EXPECT_EQ(f.find('1'), (Box{287, 85, 13, 30}));
    EXPECT_EQ(f.find('4').x, 287 + 13 + 18 + 18);
    EXPECT_EQ(f.find(','), Box{});
}

TEST(BitmapFontDrawNumber, FloatWithSixDecimals) {
    FontFixture f;
    auto font = f.generalFont();
    font->drawFloat(2.5, 10, 100, BitmapFont::kAlignLeft);
    EXPECT_EQ(f.find('2').x, 10);
    EXPECT_EQ(f.find('.').x, 17);
    EXPECT_EQ(f.find('5').x, 21);
    EXPECT_EQ(f.find('0'), (Box{29, 91, 4 * 8 + 9, 19}));  // five zeros, 8 apart
}

TEST(BitmapFontGlow, BrightensTheBackgroundThroughTheGlyphs) {
    struct Case {
        int level;
        uint32_t lit;
    };
    // Over 0x404040 an opaque glyph divides each channel by 255 - ((255 * level) >> 8).
    for (const Case& c : {Case{255, 0xFFFFFFu}, Case{128, 0x808080u}}) {
        SCOPED_TRACE(c.level);
        FontFixture f;
        f.clearFrame(0x00404040);
        auto font = f.generalFont();
        // The line feed is not a line break here: B follows A on the same line.
        font->drawTextGlow("A\nB", 320, 100, BitmapFont::kAlignCentre, c.level);
        EXPECT_EQ(f.findColour(c.lit), (Box{311, 91, 18, 19}));
        EXPECT_EQ(f.pixel(315, 95), c.lit);  // dodgeRegion leaves alpha byte 0
    }
}

TEST(BitmapFontGlow, FadedFontBlendsInsteadOfBrightening) {
    FontFixture f;
    f.clearFrame(0x00404040);
    auto font = f.generalFont();
    font->setOpacity(0.5f);
    font->drawTextGlow("A", 10, 100, BitmapFont::kAlignLeft, 255);
    EXPECT_EQ(f.pixel(12, 95), 0x005F4040u);
}

// The glow and the wave draw only under a clip that starts at the origin, and then mark the
// whole clip area dirty.
TEST(BitmapFontEffects, DrawOnlyUnderAClipFromTheOrigin) {
    struct Clip {
        int x0, y0, x1, y1;
        bool draws;
    };
    const Clip clips[] = {
        {0, 0, 640, 480, true}, {0, 0, 320, 240, true}, {10, 0, 640, 480, false}, {0, 10, 640, 480, false}};
    for (int effect = 0; effect < 2; ++effect) {
        for (const Clip& clip : clips) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " clip " << clip.x0 << "," << clip.y0 << ","
                                            << clip.x1 << "," << clip.y1);
            FontFixture f;
            f.clearFrame(0x00404040);
            f.surface().setClip(clip.x0, clip.y0, clip.x1, clip.y1);
            auto font = f.generalFont();
            if (effect == 0) font->drawTextGlow("AB", 100, 100, BitmapFont::kAlignLeft, 255);
            else font->drawTextWave("AB", 100, 100, BitmapFont::kAlignLeft, 0.0f, 0.0f, 0.0f, 0.0f);
            if (clip.draws) {
                EXPECT_GT(f.countChanged(0x00404040), 0);
                ASSERT_EQ(f.surface().dirtyCount, 1);
                const Rect& r = f.surface().dirtyRects[0];
                EXPECT_EQ(r.x, 0);
                EXPECT_EQ(r.y, 0);
                EXPECT_EQ(r.w, clip.x1);
                EXPECT_EQ(r.h, clip.y1);
            } else {
                EXPECT_EQ(f.countChanged(0x00404040), 0);
                EXPECT_EQ(f.surface().dirtyCount, 0);
            }
        }
    }
}

TEST(BitmapFontWave, EachGlyphRidesTheSineAndSpacesKeepThePhase) {
    FontFixture f;
    auto font = f.generalFont();
    const float sixth = 3.14159265f / 6.0f;
    font->drawTextWave("A BC", 100, 100, BitmapFont::kAlignLeft, 10.0f, 0.0f, sixth, 0.0f);
    EXPECT_EQ(f.find('A'), (Box{100, 91, 10, 19}));  // sin 0
    EXPECT_EQ(f.find('B'), (Box{114, 96, 9, 19}));   // 10 sin(pi/6) = 5
    EXPECT_EQ(f.find('C'), (Box{122, 99, 9, 19}));   // 10 sin(pi/3) = 8.66
    EXPECT_EQ(font->opacity(), 1.0f);
}

TEST(BitmapFontWave, FadeStepDimsEachGlyphAndStopsAtZero) {
    FontFixture f;
    auto font = f.generalFont();
    font->drawTextWave("ABCDEF", 100, 100, BitmapFont::kAlignLeft, 0.0f, 0.0f, 0.0f, 0.25f);
    // Red 0x80 of each glyph at opacity 1, 0.75, 0.5, 0.25; E would start at x 133.
    const int columns[] = {101, 111, 119, 127, 135, 142};
    const uint32_t reds[] = {0x80, 95, 63, 31, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ((f.pixel(columns[i], 95) >> 16) & 0xFF, reds[i]) << i;
    EXPECT_LE(font->opacity(), 0.0f);

    // The fade outlasts the call: nothing more is drawn until the caller sets the opacity.
    f.clearFrame(0);
    font->drawTextWave("A", 300, 300, BitmapFont::kAlignLeft, 0.0f, 0.0f, 0.0f, 0.25f);
    EXPECT_EQ(f.countChanged(0), 0);
}

}  // namespace
