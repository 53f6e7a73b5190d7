/*
 * Tests loading Sprites from JPEG and GIF data, either built in or on disk, alone or paired with
 * an alpha picture. The SpriteLoading fixture lends four files to the built-in table for each test
 * and reads the reference RGB of two of them from tests/data; pixels are compared as 0xAARRGGBB. A
 * pair takes colour from the first picture and alpha from the blue byte of the second. A failure
 * must leave an empty sprite, and only a missing file or mismatched sizes is reported. Further
 * tests check blank sprites and their moves, and decode every shipped picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "gif_builder.h"
#include "resource_test_files.h"

using gfx::Sprite;

namespace {

// Packs the three bytes of pixel i in a raw RGB dump as 0xRRGGBB; bytes 0x12 0x34 0x56 give
// 0x123456.
uint32_t rgbAt(const std::vector<uint8_t>& rgb, size_t i) {
    return (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
}

class SpriteLoading : public ::testing::Test {
protected:
    // The members are lent in declaration order and withdrawn when the fixture is destroyed, so
    // each test sees all four files.
    LentFile jpeg_{"RESOURCES\\GFX\\X.JPG", readTestData("jpeg/x.jpg")};
    LentFile alpha_{"RESOURCES\\GFX\\XA.GIF", readTestData("jpeg/xa.gif")};
    LentFile line_{"RESOURCES\\GFX\\LINE.GIF", readTestData("gif/magick_pal2_24x1.gif")};
    // Text that is neither JPEG nor GIF, used to make decoding fail.
    LentFile text_{"RESOURCES\\GFX\\NOTES.TXT", bytesOf("neither JPEG nor GIF")};
    std::vector<uint8_t> jpegRgb_ = readTestData("jpeg/x.rgb");
    std::vector<uint8_t> alphaRgb_ = readTestData("jpeg/xa.rgb");
};

TEST_F(SpriteLoading, AColourPictureAloneIsOpaque) {
    const Sprite gif("resources\\gfx\\xa.gif", true);
    ASSERT_EQ(gif.width, 22);
    ASSERT_EQ(gif.height, 22);
    ASSERT_EQ(gif.pixelCount, 22 * 22);
    const Sprite jpeg("resources\\gfx\\x.jpg", true);
    ASSERT_EQ(jpeg.pixelCount, 22 * 22);
    for (int i = 0; i < gif.pixelCount; ++i) {
        // A picture loaded alone gets alpha 0xFF on every pixel and colour equal to the reference
        // dump.
        ASSERT_EQ(gif.pixels[i], 0xFF000000u | rgbAt(alphaRgb_, size_t(i))) << i;
        ASSERT_EQ(jpeg.pixels[i], 0xFF000000u | rgbAt(jpegRgb_, size_t(i))) << i;
    }
}

TEST_F(SpriteLoading, APairTakesColourFromTheFirstAndAlphaFromTheBlueOfTheSecond) {
    const Sprite sprite("resources\\gfx\\x.jpg", "resources\\gfx\\xa.gif", true);
    ASSERT_EQ(sprite.width, 22);
    ASSERT_EQ(sprite.height, 22);
    for (int i = 0; i < sprite.pixelCount; ++i) {
        // Only the alpha picture's blue byte becomes alpha; its red and green are dropped.
        const uint32_t alpha = rgbAt(alphaRgb_, size_t(i)) & 0xFF;
        ASSERT_EQ(sprite.pixels[i], (alpha << 24) | rgbAt(jpegRgb_, size_t(i))) << i;
    }
}

// The pixels take the palette colours in order, so each pixel's blue becomes its alpha: 0x40A0C0
// gives 0xC040A0C0, 0x123456 gives 0x56123456, and black becomes fully transparent.
TEST_F(SpriteLoading, OneFileAsColourAndAlphaGivesEachPixelItsOwnBlueAsAlpha) {
    const std::vector<uint32_t> palette = {0x40A0C0, 0xFFFFFF, 0x123456, 0x000000};
    GifImage image{4, 1, false, 2, encodeLiterals({0, 1, 2, 3}, 2, true), {}};
    LentFile self("RESOURCES\\GFX\\SELF.GIF", buildGif(4, 1, palette, image));
    const Sprite sprite("resources\\gfx\\self.gif", "resources\\gfx\\self.gif", true);
    ASSERT_EQ(sprite.pixelCount, 4);
    EXPECT_EQ(sprite.pixels[0], 0xC040A0C0u);
    EXPECT_EQ(sprite.pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(sprite.pixels[2], 0x56123456u);
    EXPECT_EQ(sprite.pixels[3], 0x00000000u);
}

TEST_F(SpriteLoading, FailuresLeaveTheSpriteEmpty) {
    FatalCatcher fatal;
    const Sprite text("resources\\gfx\\notes.txt", true);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.width, 0);
    EXPECT_EQ(text.pixelCount, 0);
    // A decode failure in either picture of a pair also empties the sprite, still without a
    // report.
    EXPECT_TRUE(Sprite("resources\\gfx\\x.jpg", "resources\\gfx\\notes.txt", true).empty());
    EXPECT_TRUE(Sprite("resources\\gfx\\notes.txt", "resources\\gfx\\xa.gif", true).empty());
    EXPECT_TRUE(FatalCatcher::messages().empty()) << "an unreadable picture is no missing file";
}

TEST_F(SpriteLoading, AMissingFileIsReportedOnceWithItsName) {
    FatalCatcher fatal;
    EXPECT_TRUE(Sprite("resources\\gfx\\gone.jpg", true).empty());
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    EXPECT_EQ(FatalCatcher::messages()[0], "ERR_ID: 2\nFile resources\\gfx\\gone.jpg not found.");
}

TEST_F(SpriteLoading, APairOfDifferentSizesIsReportedAndLeftEmpty) {
    FatalCatcher fatal;
    EXPECT_TRUE(Sprite("resources\\gfx\\x.jpg", "resources\\gfx\\line.gif", true).empty());
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    // The message names both pictures with their sizes, colour picture first.
    EXPECT_EQ(FatalCatcher::messages()[0],
              "Picture resources\\gfx\\x.jpg is 22 x 22 but its alpha picture resources\\gfx\\line.gif is 24 x 1.");
}

TEST_F(SpriteLoading, DiskFilesLoadTheSameAsBuiltInOnes) {
    const std::string folder = std::string(SSS_SOURCE_DIR) + "/tests/data/jpeg/";
    // false reads these full paths from disk; the result must match the built-in load pixel for
    // pixel.
    const Sprite fromDisk((folder + "x.jpg").c_str(), (folder + "xa.gif").c_str(), false);
    const Sprite builtIn("resources\\gfx\\x.jpg", "resources\\gfx\\xa.gif", true);
    ASSERT_EQ(fromDisk.pixelCount, builtIn.pixelCount);
    EXPECT_TRUE(std::equal(fromDisk.pixels, fromDisk.pixels + fromDisk.pixelCount, builtIn.pixels));
}

// A move hands over the pixel pointer and leaves the source empty; move assignment also replaces
// c's own 2 x 2 pixels. A zero or negative width gives an empty sprite.
TEST(SpriteBlank, HasTheAskedSizeAndMovesOwnership) {
    Sprite a(5, 3);
    EXPECT_EQ(a.pixelCount, 15);
    EXPECT_FALSE(a.empty());
    uint32_t* pixels = a.pixels;
    Sprite b(std::move(a));
    EXPECT_EQ(b.pixels, pixels);
    // The moved-from sprite is looked at on purpose: it must be empty, not share the pixels.
    EXPECT_TRUE(a.empty());      // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.pixelCount, 0);  // NOLINT(bugprone-use-after-move)
    Sprite c(2, 2);
    c = std::move(b);
    EXPECT_EQ(c.pixels, pixels);
    EXPECT_EQ(c.width, 5);
    EXPECT_TRUE(Sprite(0, 4).empty());
    EXPECT_TRUE(Sprite(-1, 4).empty());
}

}  // namespace

namespace {

// Matches the uppercase spelling the table stores, limited to JPG and GIF files under
// RESOURCES\GFX.
bool isPictureName(const std::string& name) {
    return name.starts_with("RESOURCES\\GFX\\") && (name.ends_with(".JPG") || name.ends_with(".GIF"));
}

TEST(ShippedPictures, EveryBuiltInPictureDecodes) {
    FatalCatcher fatal;
    for (const platform::EmbeddedFile& file : platform::builtInFiles()) {
        if (!isPictureName(file.name)) continue;
        const Sprite sprite(file.name, true);
        EXPECT_FALSE(sprite.empty()) << file.name;
        EXPECT_EQ(sprite.pixelCount, sprite.width * sprite.height) << file.name;
    }
    EXPECT_TRUE(FatalCatcher::messages().empty());
}

// Skipped when the table lacks these pictures; the lowercase names rely on the case-folding
// lookup.
TEST(ShippedPictures, PairedAndSelfAlphaFollowTheBlueByte) {
    if (platform::findEmbeddedFile("resources\\gfx\\x.jpg") == nullptr ||
        platform::findEmbeddedFile("resources\\gfx\\vertline.gif") == nullptr) {
        GTEST_SKIP() << "the game's pictures are not built in";
    }
    const Sprite mark("resources\\gfx\\x.jpg", "resources\\gfx\\xa.gif", true);
    const Sprite alpha("resources\\gfx\\xa.gif", true);
    ASSERT_EQ(mark.width, 22);
    ASSERT_EQ(mark.height, 22);
    // The pair's alpha byte must equal the blue byte of the alpha picture loaded alone.
    for (int i = 0; i < mark.pixelCount; ++i) ASSERT_EQ(mark.pixels[i] >> 24, alpha.pixels[i] & 0xFF) << i;

    const Sprite line("resources\\gfx\\vertline.gif", "resources\\gfx\\vertline.gif", true);
    const Sprite plain("resources\\gfx\\vertline.gif", true);
    ASSERT_EQ(line.pixelCount, plain.pixelCount);
    for (int i = 0; i < line.pixelCount; ++i) {
        // Paired with itself, each pixel keeps its colour and gets its own blue as alpha.
        ASSERT_EQ(line.pixels[i], ((plain.pixels[i] & 0xFF) << 24) | (plain.pixels[i] & 0xFFFFFF)) << i;
    }
}

}  // namespace
