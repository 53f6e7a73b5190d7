/*
 * Checks the blending, clipping and dirty-rectangle bookkeeping of Surface's sprite blits against
 * a 640 x 480 frame. A fixture owns one Surface, zeroes its dirty count and gives raw pixel access
 * through at(). Each test draws sprites made by solid() or filled by hand, then reads back exact
 * ARGB values and the recorded dirty rectangles. A parameterised suite drives blitRegion through
 * edge, overlap and out-of-range placements. A picture() helper redirects drawing into a small
 * sprite so outlines can be compared as rows of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "surface_test_support.h"

using gfx::Sprite;
using gfx::Surface;
using platform::Rect;

namespace {

class BlitTest : public ::testing::Test {
protected:
    // Tests compare whole dirty lists, so the count starts at zero whatever the Surface
    // constructor leaves; tests that draw twice reset it themselves before the second check.
    BlitTest() { surface.dirtyCount = 0; }

    // Row-major index with the 640-pixel stride of the surface below; there is no bounds check, so
    // callers keep x in 0..639 and y in 0..479.
    uint32_t& at(int x, int y) { return surface.frame[y * 640 + x]; }
    static Sprite solid(int w, int h, uint32_t argb) {
        Sprite s(w, h);
        s.fill(argb);
        return s;
    }
    // Copies the first dirtyCount entries of the fixed dirtyRects array into a vector so whole
    // lists compare with one EXPECT_EQ.
    std::vector<Rect> dirty() const { return {surface.dirtyRects, surface.dirtyRects + surface.dirtyCount}; }

    // Built with a null first argument and 640 x 480; the tests treat frame, background and saved
    // as 640 * 480 pixel arrays.
    Surface surface{nullptr, 640, 480};
};

// Alpha 0x80 takes red from 0 toward 255 and blue from 255 toward 0, each landing on 127 (0x7F);
// the written alpha byte is 0xFF even though the destination's was 0.
TEST_F(BlitTest, AlphaBlendMixesTowardTheSourceAndMakesOpaque) {
    Sprite s = solid(1, 1, 0x80FF0000);
    at(5, 5) = 0x000000FF;
    surface.blitAlpha(&s, 5, 5);
    EXPECT_EQ(at(5, 5), 0xFF7F007Fu);
}

TEST_F(BlitTest, MixShiftRoundsTowardMinusInfinity) {
    // mix(200, 100, 128) = 150 and mix(101, 100, 128) = 100: a shift of a negative product.
    Sprite s = solid(2, 1, 0x80646464);
    at(0, 0) = 0x00C8C8C8;
    at(1, 0) = 0x00656565;
    surface.blitAlpha(&s, 0, 0);
    EXPECT_EQ(at(0, 0), 0xFF969696u);
    EXPECT_EQ(at(1, 0), 0xFF646464u);
}

// A zero alpha byte leaves the destination untouched, while 0xFF copies the pixel exactly; the
// dirty rectangle still spans the whole 2 x 1 sprite, skipped pixel included.
TEST_F(BlitTest, TransparentPixelsAreSkippedAndOpaqueOnesCopied) {
    Sprite s(2, 1);
    s.pixels[0] = 0x00FFFFFF;
    s.pixels[1] = 0xFF123456;
    at(0, 0) = 0x11223344;
    at(1, 0) = 0x11223344;
    surface.blitAlpha(&s, 0, 0);
    EXPECT_EQ(at(0, 0), 0x11223344u);
    EXPECT_EQ(at(1, 0), 0xFF123456u);
    EXPECT_EQ(dirty(), (std::vector<Rect>{{0, 0, 2, 1}}));
}

// Unlike blitAlpha, the faded blends write an alpha byte of 0, and over a black destination only
// the product of colour and faded alpha remains.
TEST_F(BlitTest, FadedBlendUsesTheFadedAlphaAndClearsTheAlphaByte) {
    Sprite opaque = solid(1, 1, 0xFFC8C8C8);
    surface.blitAlphaFaded(&opaque, 0, 0, 0.5f);  // fade(255) = 127
    EXPECT_EQ(at(0, 0), 0x00636363u);             // 200 * 127 >> 8 = 99
    Sprite partial = solid(1, 1, 0xC8FFFFFF);
    surface.blitAlphaFaded(&partial, 1, 0, 0.5f);  // fade(200) = 100
    EXPECT_EQ(at(1, 0), 0x00636363u);              // 255 * 100 >> 8 = 99
    Sprite faint = solid(1, 1, 0x01FFFFFF);
    at(2, 0) = 0x55555555;
    surface.blitAlphaFaded(&faint, 2, 0, 0.5f);  // fade(1) = 0: skipped
    EXPECT_EQ(at(2, 0), 0x55555555u);
}

// Opacity 0 or below draws nothing and records no dirty rectangle; 1 gives exactly the unfaded
// result with alpha byte 0xFF, and blitRegionAlphaFaded treats 1.5 the same as 1.
TEST_F(BlitTest, FadedAtTheEndsOfTheOpacityRange) {
    Sprite s = solid(1, 1, 0x80FF0000);
    at(0, 0) = 0x000000FF;
    surface.blitAlphaFaded(&s, 0, 0, 0.0f);
    surface.blitAlphaFaded(&s, 0, 0, -1.0f);
    EXPECT_EQ(at(0, 0), 0x000000FFu);
    EXPECT_TRUE(dirty().empty());
    surface.blitAlphaFaded(&s, 0, 0, 1.0f);  // the plain blend, alpha byte 255
    EXPECT_EQ(at(0, 0), 0xFF7F007Fu);
    at(1, 0) = 0x000000FF;
    surface.blitRegionAlphaFaded(&s, 1, 0, 0, 0, 1, 1, 1.5f);  // an overshooting fade is full
    EXPECT_EQ(at(1, 0), 0xFF7F007Fu);
}

// One blitRegion placement: destination x and y, source region sx, sy, w, h, the expected drawn
// rectangle, and the sprite column that should land at its left edge.
struct ClipCase {
    const char* name;
    int x, y, sx, sy, w, h;
    Rect drawn;  // w 0: nothing
    int firstSourceColumn;
};

class BlitClipTest : public BlitTest, public ::testing::WithParamInterface<ClipCase> {};

// A 20 x 10 sprite whose pixel value is its column number.
TEST_P(BlitClipTest, RegionIsCutToClipAndSprite) {
    Sprite s(20, 10);
    // Each pixel holds its column number in the low byte with full alpha, so any drawn pixel shows
    // which source column it came from.
    for (int i = 0; i < 200; ++i) s.pixels[i] = 0xFF000000u | uint32_t(i % 20);
    // Fills with a marker so the count at the end proves nothing outside the drawn rectangle
    // changed.
    std::fill_n(surface.frame, 640 * 480, 0xAAAAAAAAu);
    const ClipCase& c = GetParam();
    surface.blitRegion(&s, c.x, c.y, c.sx, c.sy, c.w, c.h);
    // Cases that draw nothing must also record no dirty rectangle and leave every marker pixel.
    if (c.drawn.w == 0) {
        EXPECT_TRUE(dirty().empty());
        EXPECT_EQ(std::count(surface.frame, surface.frame + 640 * 480, 0xAAAAAAAAu), 640 * 480);
        return;
    }
    EXPECT_EQ(dirty(), (std::vector<Rect>{c.drawn}));
    EXPECT_EQ(at(c.drawn.x, c.drawn.y), 0xFF000000u | uint32_t(c.firstSourceColumn));
    // Checking both corners confirms columns map one to one: the bottom-right pixel holds the
    // first column plus the drawn width minus one, so LeftEdge shows columns 10 through 19.
    const int right = c.drawn.x + c.drawn.w - 1, bottom = c.drawn.y + c.drawn.h - 1;
    EXPECT_EQ(at(right, bottom), 0xFF000000u | uint32_t(c.firstSourceColumn + c.drawn.w - 1));
    // Neighbours just outside the drawn area are checked only when they lie on screen; at
    // RightEdge the area reaches column 639.
    if (right + 1 < 640) {
        EXPECT_EQ(at(right + 1, bottom), 0xAAAAAAAAu);
    }
    if (c.drawn.x > 0) {
        EXPECT_EQ(at(c.drawn.x - 1, c.drawn.y), 0xAAAAAAAAu);
    }
    EXPECT_EQ(std::count(surface.frame, surface.frame + 640 * 480, 0xAAAAAAAAu), 640 * 480 - c.drawn.w * c.drawn.h);
}

// LeftEdge at x -10 loses ten columns, so drawing starts at 0 with column 10. RegionPastSprite
// asks for 10 x 10 from (15, 2), but the 20 x 10 sprite leaves only 5 x 8. RegionLeftOfSprite
// trims three columns off sx -3, which moves the destination right to 13. A -1 region, a source
// beyond the sprite, a fully off-screen placement and coordinates near the int limit all draw
// nothing.
INSTANTIATE_TEST_SUITE_P(Regions, BlitClipTest,
                         ::testing::Values(ClipCase{"Inside", 30, 40, 0, 0, 20, 10, {30, 40, 20, 10}, 0},
                                           ClipCase{"LeftEdge", -10, 5, 0, 0, 20, 10, {0, 5, 10, 10}, 10},
                                           ClipCase{"RightEdge", 635, 0, 0, 0, 20, 10, {635, 0, 5, 10}, 0},
                                           ClipCase{"Bottom", 0, 475, 0, 0, 20, 10, {0, 475, 20, 5}, 0},
                                           ClipCase{"RegionPastSprite", 0, 0, 15, 2, 10, 10, {0, 0, 5, 8}, 15},
                                           ClipCase{"RegionMinusOne", 10, 10, -1, -1, -1, -1, {0, 0, 0, 0}, 0},
                                           ClipCase{"RegionLeftOfSprite", 10, 10, -3, 0, 6, 2, {13, 10, 3, 2}, 0},
                                           ClipCase{"SourceOutside", 10, 10, 20, 0, 5, 5, {0, 0, 0, 0}, 0},
                                           ClipCase{"FullyLeft", -20, 0, 0, 0, 20, 10, {0, 0, 0, 0}, 0},
                                           ClipCase{"FarAway", 2000000000, 2000000000, 0, 0, 20, 10, {0, 0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// setClip takes two corners, so (3, 4, 6, 8) gives a 3 x 4 area; pixels at x 6 and y 8 stay zero,
// which shows the far bounds are exclusive.
TEST_F(BlitTest, ClipRectangleLimitsEveryBlit) {
    Sprite s = solid(10, 10, 0xFF00FF00);
    surface.setClip(3, 4, 6, 8);
    surface.blitAlpha(&s, 0, 0);
    EXPECT_EQ(dirty(), (std::vector<Rect>{{3, 4, 3, 4}}));
    EXPECT_EQ(at(3, 4), 0xFF00FF00u);
    EXPECT_EQ(at(2, 4), 0u);
    EXPECT_EQ(at(6, 4), 0u);
    EXPECT_EQ(at(5, 8), 0u);
}

// Null pointers and a default-constructed Sprite are accepted by each of these calls and leave no
// dirty rectangle.
TEST_F(BlitTest, NullAndEmptySpritesDrawNothing) {
    Sprite empty;
    surface.blit(nullptr, 0, 0);
    surface.blitAlpha(&empty, 0, 0);
    surface.blitScaled(nullptr, 0, 0, 1.0f);
    surface.blitRotated(&empty, 5, 5, 0.3f, 1.0f, 1.0f);
    surface.dodgeRegion(nullptr, 0, 0, 0, 0, 5, 5, 100);
    EXPECT_TRUE(dirty().empty());
}

// Opacity 1 writes the colour with alpha byte 0, while 0.99 blends over black (200 * 252 >> 8 =
// 196, 0xC4) and writes 0xFF; opacity 0 changes nothing.
TEST_F(BlitTest, FillRectAlphaAlphaBytes) {
    surface.fillRectAlpha(0, 0, 1, 1, 200, 100, 50, 1.0f);
    EXPECT_EQ(at(0, 0), 0x00C86432u);
    at(1, 0) = 0x00000000;
    surface.fillRectAlpha(1, 0, 1, 1, 200, 100, 50, 0.99f);  // weight 252
    EXPECT_EQ(at(1, 0), 0xFFC46231u);
    at(2, 0) = 0x12345678;
    surface.fillRectAlpha(2, 0, 1, 1, 200, 100, 50, 0.0f);
    EXPECT_EQ(at(2, 0), 0x12345678u);
}

// Draws into a small sprite target and returns it as rows of '#' (colour) and '.'.
std::vector<std::string> picture(Surface& surface, int w, int h, void (*draw)(Surface&)) {
    Sprite target(w, h);
    target.fill(0);
    // After targetSprite, drawing calls write the sprite's pixels; the callers draw with colour 1,
    // 2, 3, which is stored as 0x00010203 and read back as '#'.
    surface.targetSprite(target);
    draw(surface);
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (target.pixels[y * w + x] == 0x00010203u) rows[y][x] = '#';
    return rows;
}

TEST_F(BlitTest, OutlinesFollowTheClippedRectangle) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(picture(surface, 7, 5, [](Surface& s) { s.frameRect(1, 1, 5, 3, 1, 2, 3); }),
              (Rows{".......", ".#####.", ".#...#.", ".#####.", "......."}));
    // Along each side only every second pixel from the top-left corner is lit; with width 7 the
    // right side falls on column 6, and the bottom row is dotted like the top.
    EXPECT_EQ(picture(surface, 8, 6, [](Surface& s) { s.dottedFrameRect(0, 0, 7, 6, 1, 2, 3); }),
              (Rows{"#.#.#.#.", "........", "#.....#.", "........", "#.....#.", "#.#.#.#."}));
    // Cut by the clip: the outline runs along the clip edge.
    EXPECT_EQ(picture(surface, 6, 4, [](Surface& s) { s.frameRect(-3, 1, 7, 9, 1, 2, 3); }),
              (Rows{"......", "####..", "#..#..", "####.."}));
    // A zero width draws nothing, not even a one-pixel vertical line.
    EXPECT_EQ(picture(surface, 3, 3, [](Surface& s) { s.frameRect(1, 1, 0, 2, 1, 2, 3); }),
              (Rows{"...", "...", "..."}));
}

// Dodge divides each destination channel by f = 255 - source alpha, scaled by 256 and capped at
// 255. A fully black pixel comes back as plain 0 with no alpha byte set, and a fully clear source
// pixel is skipped.
TEST_F(BlitTest, DodgeBrightensThroughTheSpriteAlpha) {
    Sprite s = solid(3, 1, 0x80000000);
    at(0, 0) = 0x00404040;
    at(1, 0) = 0x00000000;  // black stays black
    at(2, 0) = 0x00F0F0F0;
    surface.dodge(&s, 0, 0);
    EXPECT_EQ(at(0, 0), 0xFF818181u);  // 64 * 256 / 127 = 129
    EXPECT_EQ(at(1, 0), 0u);
    EXPECT_EQ(at(2, 0), 0xFFFFFFFFu);  // capped at 255

    Sprite opaque = solid(1, 1, 0xFF000000);
    at(3, 0) = 0x00010203;
    surface.dodge(&opaque, 3, 0);  // f = 0 becomes 1
    EXPECT_EQ(at(3, 0), 0xFFFFFFFFu);

    Sprite clear = solid(1, 1, 0x00FFFFFF);
    at(4, 0) = 0x00404040;
    surface.dodge(&clear, 4, 0);
    EXPECT_EQ(at(4, 0), 0x00404040u);
}

// dodgeFaded sets the alpha byte to 0xFF, but dodgeRegion sets it to 0. A weighted alpha of 0 is
// not skipped by dodgeRegion: it divides by 255, which keeps the colour but clears a destination
// alpha of 0x80.
TEST_F(BlitTest, DodgeVariantsWeightTheAlpha) {
    Sprite s = solid(1, 1, 0xC8000000);  // alpha 200
    at(0, 0) = 0x00404040;
    surface.dodgeFaded(&s, 0, 0, 0.5f);  // fade(200) = 100, f = 155
    EXPECT_EQ(at(0, 0), 0xFF696969u);    // 64 * 256 / 155 = 105
    at(1, 0) = 0x00404040;
    surface.dodgeRegion(&s, 1, 0, 0, 0, 1, 1, 128);  // (200 * 128) >> 8 = 100
    EXPECT_EQ(at(1, 0), 0x00696969u);
    at(2, 0) = 0x00404040;
    surface.dodgeRegion(&s, 2, 0, 0, 0, 1, 1, 0);
    surface.dodgeFaded(&s, 2, 0, 0.0f);
    EXPECT_EQ(at(2, 0), 0x00404040u);
    Sprite faint = solid(1, 1, 0x01000000);
    at(3, 0) = 0x00404040;
    surface.dodgeRegion(&faint, 3, 0, 0, 0, 1, 1, 1);  // weight 0 still brightens: f = 255
    EXPECT_EQ(at(3, 0), 0x00404040u + 0u);             // 64 * 256 / 255 = 64
    at(4, 0) = 0x00C0C0C0;
    surface.dodgeRegion(&faint, 4, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(at(4, 0), 0x00C0C0C0u);  // 192 * 256 / 255 = 192: only the alpha byte could show it
    at(5, 0) = 0x80C0C0C0;
    surface.dodgeRegion(&faint, 5, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(at(5, 0), 0x00C0C0C0u);
}

// The sprite's own colour, not the destination, is divided by f in the dodge manner and written
// with alpha byte 0; a zero alpha skips the pixel even when the colour is also zero.
TEST_F(BlitTest, BrightenedWritesTheSpriteColourLifted) {
    Sprite s(3, 1);
    s.pixels[0] = 0x80404040;  // o = 1: f = 127
    s.pixels[1] = 0x00404040;  // transparent: skipped
    s.pixels[2] = 0;
    at(1, 0) = 0x12345678;
    at(2, 0) = 0x12345678;
    surface.blitBrightened(&s, 0, 0, 1.0f);
    EXPECT_EQ(at(0, 0), 0x00818181u);
    EXPECT_EQ(at(1, 0), 0x12345678u);
    EXPECT_EQ(at(2, 0), 0x12345678u);
    surface.blitBrightened(&s, 0, 1, 0.5f);  // fade(128) = 64, f = 191
    EXPECT_EQ(at(0, 1), 0x00555555u);        // 64 * 256 / 191 = 85
}

TEST_F(BlitTest, CrossFadeEndsAndMiddle) {
    // The background varies in its low byte with the pixel index, so one chosen pixel shows the
    // per-channel arithmetic; saved and frame stay constant.
    for (int i = 0; i < 640 * 480; ++i) {
        surface.background[i] = 0x10FF8000u + uint32_t(i & 0xFF);
        surface.saved[i] = 0x90008040u;
        surface.frame[i] = 0x12345678u;
    }
    // Factor 0 leaves the frame unchanged and factor 1 reproduces saved exactly; the alpha byte is
    // blended like the colour channels.
    surface.crossFade(0.0f);
    EXPECT_EQ(surface.frame[77], 0x12345678u);
    surface.crossFade(1.0f);
    EXPECT_TRUE(std::equal(surface.frame, surface.frame + 640 * 480, surface.saved));
    surface.crossFade(0.5f);  // b = 127
    // Bytes: 0x90 + (0x10*127>>8) - (0x90*127>>8) = 144 + 7 - 71 = 80; 0 + 126 - 0 = 126;
    // 128 + 63 - 63 = 128; 64 + (0x4D*127>>8) - 31 = 64 + 38 - 31 = 71 at pixel 0x4D.
    EXPECT_EQ(surface.frame[0x4D], 0x507E8047u);
    // crossFade records no dirty rectangle for either factor.
    EXPECT_TRUE(dirty().empty());
}

TEST_F(BlitTest, ScaledAtOneBlendsOpaqueAreasAt253) {
    Sprite s = solid(4, 3, 0xFFFFFFFF);
    surface.blitScaled(&s, 10, 20, 1.0f);
    EXPECT_EQ(dirty(), (std::vector<Rect>{{10, 20, 4, 3}}));
    // Channel (255 * 255 * 255) >> 16 = 253, blended at 253 over black: 250.
    for (int y = 20; y < 23; ++y)
        for (int x = 10; x < 14; ++x) EXPECT_EQ(at(x, y), 0x00FAFAFAu) << x << "," << y;
    EXPECT_EQ(at(14, 20), 0u);
}

// Scales of 0.01, 0 and below shrink a 20-pixel sprite to nothing; a 200-wide sprite at 0.01 gets
// 2 columns but 0 rows and still draws nothing.
TEST_F(BlitTest, ScaledTooSmallDrawsNothing) {
    Sprite s = solid(20, 20, 0xFFFFFFFF);
    surface.blitScaled(&s, 10, 20, 0.01f);
    surface.blitScaled(&s, 10, 20, 0.0f);
    surface.blitScaled(&s, 10, 20, -2.0f);
    EXPECT_TRUE(dirty().empty());
    Sprite wide = solid(200, 20, 0xFFFFFFFF);
    surface.blitScaled(&wide, 10, 20, 0.01f);  // 2 x 0: no rows
    EXPECT_TRUE(dirty().empty());
}

TEST_F(BlitTest, ScaledUpReadsZeroPastTheEnd) {
    Sprite s = solid(2, 2, 0xFFFFFFFF);
    surface.blitScaled(&s, 10, 10, 2.0f);
    // Scaling keeps the sprite's centre: the 2 x 2 sprite at (10, 10) is centred on (11, 11), so
    // the 4 x 4 result starts at (9, 9).
    EXPECT_EQ(dirty(), (std::vector<Rect>{{9, 9, 4, 4}}));
    EXPECT_EQ(at(9, 9), 0x00FAFAFAu);
    // Bottom right: half-way toward the right and lower neighbours, which lie past the end:
    // alpha (255 * 127 * 127) >> 16 = 62, colour 62, blended 62 * 62 >> 8 = 15.
    EXPECT_EQ(at(12, 12), 0x000F0F0Fu);
}

TEST_F(BlitTest, ScaledIsClippedLikeTheRest) {
    Sprite s = solid(4, 4, 0xFFFFFFFF);
    surface.setClip(0, 0, 12, 12);
    surface.blitScaled(&s, 10, 10, 1.0f);
    // The clip's far corner at (12, 12) leaves only a 2 x 2 corner of the 4 x 4 footprint at (10,
    // 10).
    EXPECT_EQ(dirty(), (std::vector<Rect>{{10, 10, 2, 2}}));
    surface.dirtyCount = 0;
    surface.resetClip();
    surface.blitScaled(&s, -2, -3, 2.0f);  // 8 x 8 at (-4, -5)
    // After clipping to the screen origin, the 8 x 8 footprint at (-4, -5) keeps 4 columns and 3
    // rows.
    EXPECT_EQ(dirty(), (std::vector<Rect>{{0, 0, 4, 3}}));
}

TEST_F(BlitTest, RotatedNudgesAlignedAngles) {
    Sprite s(9, 5);
    // Every pixel has a distinct colour, so any change in resampling shows in the frame
    // comparison.
    for (int i = 0; i < 45; ++i) s.pixels[i] = 0xFF000000u | uint32_t(i * 5);
    auto draw = [&](float angle) {
        std::fill_n(surface.frame, 640 * 480, 0u);
        surface.blitRotated(&s, 100.0f, 100.0f, angle, 1.0f, 3.0f);
        return std::vector<uint32_t>(surface.frame, surface.frame + 640 * 480);
    };
    const float halfDegree = 0.008726646f;
    // Angles within half a degree of 0 or 45 degrees draw the same as the exact angle, while the
    // same nudge from 0.3 radians changes the output.
    EXPECT_EQ(draw(0.0f), draw(halfDegree));
    EXPECT_EQ(draw(0.785398163f), draw(0.785398163f + halfDegree));
    EXPECT_NE(draw(0.3f), draw(0.3f + halfDegree));
}

TEST_F(BlitTest, RotatedCoversItsFootprintWithTheSpriteColour) {
    Sprite s = solid(10, 6, 0xFF336699);
    // At scale 2 the footprint is about 20 x 12 around the point; the dirty box only has to cover
    // x 190..210 and y 94..106.
    surface.blitRotated(&s, 200.0f, 100.0f, 0.0f, 1.0f, 2.0f);
    // Near-upright 20 x 12 footprint about (200, 100).
    EXPECT_EQ(at(200, 100), 0x00336699u);
    EXPECT_EQ(at(192, 96), 0x00336699u);
    EXPECT_EQ(at(200, 90), 0u);
    EXPECT_EQ(at(215, 100), 0u);
    ASSERT_EQ(dirty().size(), 1u);
    const Rect box = dirty()[0];
    EXPECT_LE(box.x, 190);
    EXPECT_GE(box.x + box.w, 210);
    EXPECT_LE(box.y, 94);
    EXPECT_GE(box.y + box.h, 106);

    surface.blitRotated(&s, 400.0f, 100.0f, 1.0f, 0.5f, 1.0f);  // weight 127 over black
    // 0x33 * 127 >> 8 = 25 (0x19), 0x66 gives 50 (0x32) and 0x99 gives 75 (0x4B), all with alpha
    // byte 0.
    EXPECT_EQ(at(400, 100), 0x0019324Bu);
}

TEST_F(BlitTest, RotatedStaysInsideTheClip) {
    Sprite s = solid(30, 30, 0xFFFFFFFF);
    surface.setClip(100, 100, 110, 110);
    surface.blitRotated(&s, 100.0f, 100.0f, 0.7f, 1.0f, 4.0f);
    ASSERT_EQ(dirty().size(), 1u);
    // The dirty box equals the 10 x 10 clip exactly, and nothing just past its left or bottom edge
    // is drawn.
    EXPECT_EQ(dirty()[0], (Rect{100, 100, 10, 10}));
    EXPECT_EQ(at(99, 105), 0u);
    EXPECT_EQ(at(105, 110), 0u);
    EXPECT_EQ(at(105, 105), 0x00FFFFFFu);
}

}  // namespace
