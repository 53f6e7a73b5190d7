/*
 * Tests Sprite's pixel operations: blending one pixel over another, block copies clipped on both
 * sprites, colour-only copies that keep the destination alpha, copyRows, and operations on empty
 * sprites. The helpers build sprites whose pixel values encode their coordinates, so an expected
 * vector can say which source pixel landed where. copyFrom, copyColourFrom and blendFrom take the
 * source, a destination position, a source position and a block size, in that order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/sprite.h"

using gfx::Sprite;

namespace {

// A sprite whose pixel (x, y) is base + y * 16 + x, so every copied pixel says where it came from.
Sprite numbered(int width, int height, uint32_t base) {
    Sprite sprite(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sprite.pixels[y * width + x] = base + uint32_t(y * 16 + x);
    return sprite;
}

std::vector<uint32_t> pixelsOf(const Sprite& sprite) { return {sprite.pixels, sprite.pixels + sprite.pixelCount}; }

Sprite onePixel(uint32_t argb) {
    Sprite sprite(1, 1);
    sprite.pixels[0] = argb;
    return sprite;
}

// Each channel becomes d + ((a * (s - d)) >> 8), and the result alpha is 0xFF in every case. For
// example, red 200 under 100 at a = 128 gives 200 + (-12800 >> 8) = 150. The shift rounds toward
// minus infinity, so 101 under 100 drops to 100.
TEST(SpriteBlend, MixesEachChannelWithAnArithmeticShift) {
    struct Case {
        uint32_t destination, source, expected;
    };
    const Case cases[] = {
        {0xFFC80000, 0x80640000, 0xFF960000},  // red 200 under 100 at 128: 150
        {0xFF650000, 0x80640000, 0xFF640000},  // red 101 under 100: (128 * -1) >> 8 = -1
        {0xFF102030, 0x80304050, 0xFF203040},  // every channel
        {0xFF0A0B0C, 0x01FFFFFF, 0xFF0A0B0C},  // a = 1 moves a channel by less than one step
        {0x00112233, 0x00FFFFFF, 0xFF112233},  // a = 0 keeps the colour but makes it opaque
        {0x12345678, 0xFFABCDEF, 0xFFABCDEF},  // a = 255 copies the source
        {0xFF000000, 0xFEFFFFFF, 0xFFFDFDFD},  // (254 * 255) >> 8 = 253
    };
    for (const Case& c : cases) {
        Sprite destination = onePixel(c.destination);
        destination.blendFrom(onePixel(c.source), 0, 0, 0, 0, 1, 1);
        EXPECT_EQ(destination.pixels[0], c.expected) << std::hex << c.destination << " <- " << c.source;
    }
}

// x, y place the block in the destination, sx, sy are where it starts in the source, and w, h are
// its size.
struct CopyCase {
    const char* what;
    int x, y, sx, sy, w, h;
    std::vector<int> copied;  // destination index -> source index, -1 = unchanged
};

// A 4 x 3 destination (pixels 0x100 + n) and a 3 x 2 source (pixels y * 16 + x).
class SpriteCopyClipping : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SpriteCopyClipping, CopiesOnlyWhereBothSpritesHavePixels) {
    const CopyCase& c = GetParam();
    const Sprite source = numbered(3, 2, 0);
    Sprite destination(4, 3);
    for (int i = 0; i < 12; ++i) destination.pixels[i] = 0x100u + uint32_t(i);
    destination.copyFrom(source, c.x, c.y, c.sx, c.sy, c.w, c.h);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 12; ++i) {
        const int from = c.copied[size_t(i)];
        expected.push_back(from < 0 ? 0x100u + uint32_t(i) : uint32_t(from));
    }
    EXPECT_EQ(pixelsOf(destination), expected);
}

// Trace of "negative position": the block's top source row would land at y = -1 and is cut, so
// source (1, 1) = 0x11 lands at (0, 0) and (2, 1) = 0x12 at (1, 0). In "negative source", columns
// -2 and -1 are cut and source (0, 0) lands at destination x = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteCopyClipping,
    ::testing::Values(
        CopyCase{"inside", 1, 1, 0, 0, 2, 2, {-1, -1, -1, -1, -1, 0x00, 0x01, -1, -1, 0x10, 0x11, -1}},
        CopyCase{"negative position", -1, -1, 0, 0, 3, 2, {0x11, 0x12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        CopyCase{"past the right and bottom", 3, 2, 0, 0, 3, 2, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0x00}},
        CopyCase{"past the source", 0, 0, 1, 1, 5, 5, {0x11, 0x12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        CopyCase{"negative source", 0, 0, -2, 0, 3, 1, {-1, -1, 0x00, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        CopyCase{"nothing overlaps", 4, 0, 0, 0, 3, 2, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        CopyCase{"empty block", 0, 0, 0, 0, 0, 2, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}),
    [](const auto& info) {
        // Labels here hold only letters and spaces, so replacing spaces is enough for a legal test
        // name.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(SpriteCopy, ColourCopyKeepsTheDestinationAlpha) {
    Sprite destination(2, 1);
    destination.pixels[0] = 0x80000000;
    destination.pixels[1] = 0x00FFFFFF;
    Sprite source(2, 1);
    source.pixels[0] = 0xFF123456;
    source.pixels[1] = 0x11ABCDEF;
    // copyColourFrom replaces the low 24 bits and keeps each destination pixel's top byte;
    // copyFrom below then overwrites all 32 bits.
    destination.copyColourFrom(source, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(pixelsOf(destination), (std::vector<uint32_t>{0x80123456, 0x00ABCDEF}));
    destination.copyFrom(source, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(pixelsOf(destination), pixelsOf(source));
}

TEST(SpriteCopy, CopyRowsTakesTheTopLeftBlock) {
    const Sprite source = numbered(5, 4, 0);
    Sprite rows(3, 2);
    // copyRows copies the top-left w x h block, and only as much of it as the source has.
    rows.copyRows(source, 3, 2);
    EXPECT_EQ(pixelsOf(rows), (std::vector<uint32_t>{0x00, 0x01, 0x02, 0x10, 0x11, 0x12}));
    Sprite small(2, 2);
    small.fill(7);
    small.copyRows(numbered(1, 1, 9), 2, 2);  // the source is smaller: only its one pixel
    EXPECT_EQ(pixelsOf(small), (std::vector<uint32_t>{9, 7, 7, 7}));
}

TEST(SpriteCopy, EmptySpritesTakeAndGiveNothing) {
    Sprite empty;
    Sprite full = numbered(2, 2, 0);
    // A default sprite has no pixels: operations into it do nothing, and copying from it leaves
    // full unchanged.
    empty.copyFrom(full, 0, 0, 0, 0, 2, 2);
    empty.blendFrom(full, 0, 0, 0, 0, 2, 2);
    empty.fill(1);
    full.copyFrom(empty, 0, 0, 0, 0, 2, 2);
    EXPECT_EQ(pixelsOf(full), (std::vector<uint32_t>{0x00, 0x01, 0x10, 0x11}));
}

}  // namespace
