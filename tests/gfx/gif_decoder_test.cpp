/*
 * Tests the GIF decoder on files from independent encoders, on streams built code by code with
 * gif_builder.h, and on damaged input. Every case goes through decode(), which hands the bytes to
 * LentFile, opens them with ResourceStream, reads the logical screen size with gifReadSize and,
 * only if that succeeds, runs gifDecode into a buffer of that size with 32 guard words on each
 * side. Buffer and guards start as kUntouched, so a pixel still holding it was never written; the
 * hostile tests use this to see where decoding stopped and that nothing landed outside the
 * picture.
 */
#include "gfx/gif_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/resource_stream.h"
#include "gfx/sprite_limits.h"
#include "gif_builder.h"
#include "resource_test_files.h"

using gfx::ResourceStream;
using gfx::gifDecode;
using gfx::gifReadSize;
using gfx::kMaxPictureSide;

namespace {

// Its top byte is nonzero while every palette colour here is 0x00RRGGBB, so it can only mean
// "never written".
constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Decoded {
    bool sized = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Reads the size, then decodes into a buffer pre-set to kUntouched and guarded on both sides.
Decoded decode(const std::vector<uint8_t>& file) {
    LentFile lent("TEST\\PICTURE.GIF", file);
    ResourceStream stream(true);
    Decoded result;
    if (!stream.open("test\\picture.gif", "rb", true)) return result;
    result.sized = gifReadSize(stream, result.width, result.height);
    if (!result.sized) return result;
    const size_t count = size_t(result.width) * size_t(result.height);
    // 64 extra words: 32 guards before the picture and 32 after, checked below so that an overrun
    // on either side fails the test in which it happens.
    std::vector<uint32_t> guarded(count + 64, kUntouched);
    gifDecode(stream, guarded.data() + 32, result.width, result.height);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(guarded[i], kUntouched) << "written before the picture";
        EXPECT_EQ(guarded[32 + count + i], kUntouched) << "written after the picture";
    }
    result.pixels.assign(guarded.begin() + 32, guarded.begin() + 32 + long(count));
    return result;
}

// Four colours fit minCodeSize 2: indices 0 to 3 are literals, 4 is the clear code and 5 the end
// code.
const std::vector<uint32_t> kFourColours = {0x102030, 0xA0B0C0, 0xFF0000, 0x00FF00};

std::vector<uint32_t> coloursOf(const std::vector<uint8_t>& indices, const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> out;
    out.reserve(indices.size());
    for (uint8_t i : indices) out.push_back(palette[i]);
    return out;
}

// ---- files from independent encoders ---------------------------------------------------------

class EncoderFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(EncoderFiles, DecodeToTheEncodersOwnPixels) {
    const std::string name = GetParam();
    const std::vector<uint8_t> file = readTestData("gif/" + name + ".gif");
    const std::vector<uint8_t> rgb = readTestData("gif/" + name + ".rgb");
    ASSERT_FALSE(file.empty());
    const Decoded picture = decode(file);
    ASSERT_TRUE(picture.sized);
    ASSERT_EQ(rgb.size(), picture.pixels.size() * 3);
    int wrong = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // The .rgb file holds three bytes per pixel in row order, packed here into 0x00RRGGBB.
        const uint32_t expected = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
        if (picture.pixels[i] != expected && ++wrong <= 5) {
            ADD_FAILURE() << "pixel (" << i % size_t(picture.width) << ", " << i / size_t(picture.width) << ") is "
                          << std::hex << picture.pixels[i] << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Palettes of 2 to 256 colours, code sizes 2 to 8, interlaced and not, extensions before the
// image, several frames, and two noise pictures that fill the code table up to 4096 entries
// before every clear (the 375 x 23 one too).
INSTANTIATE_TEST_SUITE_P(Pictures, EncoderFiles,
                         ::testing::Values("magick_pal2_1x24", "magick_pal2_24x1", "magick_pal4_10x7",
                                           "magick_pal4_31x19_interlaced", "magick_pal16_40x30_interlaced",
                                           "magick_pal32_64x9", "magick_noise_160x120", "pal2_24x1", "pal4_10x7",
                                           "pal16_40x30_interlaced", "pal64_33x17", "pal128_375x23_interlaced",
                                           "pal256_64x48", "pal256_64x48_interlaced", "pal8_extensions_20x20",
                                           "pal16_frames_16x16", "pal256_noise_160x120"));

// ---- hand-made streams -----------------------------------------------------------------------

TEST(GifLzw, ACodeForTheEntryBeingDefinedRepeatsThePreviousStringPlusItsHead) {
    // clear, a, b (adds 6 = "ab"), 6 (adds 7 = "ba"), 8 = the next free code: "ab" + "a".
    CodeWriter codes;
    codes.put(4, 3);
    codes.put(0, 3);
    codes.put(1, 3);
    codes.put(6, 3);
    codes.put(8, 4);  // the table reached 8 entries, so codes are 4 bits wide now
    // 5 is the end code; the output is a, b, "ab", "aba", seven pixels for the seven-wide image.
    codes.put(5, 4);
    GifImage image{7, 1, false, 2, codes.bytes(), {}};
    const Decoded picture = decode(buildGif(7, 1, kFourColours, image));
    EXPECT_EQ(picture.pixels, coloursOf({0, 1, 0, 1, 0, 1, 0}, kFourColours));
}

TEST(GifLzw, TwoColourOnePixelLinesDecodeWithCodeSizeTwo) {
    const std::vector<uint32_t> palette = {0x000000, 0xE0E0E0};
    for (auto [w, h] : {std::pair{1, 24}, std::pair{24, 1}, std::pair{1, 1}}) {
        std::vector<uint8_t> indices(size_t(w * h));
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i / 3) % 2);
        // Two colours still use minCodeSize 2, the smallest the decoder accepts; (i / 3) % 2 gives
        // runs of three, 0 0 0 1 1 1, and the shapes 1 x 24, 24 x 1 and 1 x 1 put every pixel in
        // one column or one row.
        GifImage image{w, h, false, 2, encodeLiterals(indices, 2, true), {}};
        const Decoded picture = decode(buildGif(w, h, palette, image));
        EXPECT_EQ(picture.pixels, coloursOf(indices, palette)) << w << " x " << h;
    }
}

TEST(GifLzw, AFullTableTakesNoMoreEntriesAndDecodingGoesOn) {
    // Literal codes only and no clear: the table fills at the 4091st code, then 12-bit codes go
    // on for as long again.
    std::vector<uint8_t> indices(9000);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 37 + i / 7) % 256);
    std::vector<uint32_t> palette(256);
    // The multiplier 0x010305 is odd, so the product is one-to-one modulo 2^24 and all 256 masked
    // colours differ; a wrong index always shows up as a wrong colour.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = (i * 0x010305) & 0xFFFFFF;
    GifImage image{100, 90, false, 8, encodeLiterals(indices, 8, false), {}};
    const Decoded picture = decode(buildGif(100, 90, palette, image));
    EXPECT_EQ(picture.pixels, coloursOf(indices, palette));
}

TEST(GifLzw, ThreeInterlacedRowsComeOutInNaturalOrder) {
    // Stream order is row 0, row 2, row 1; the pass starting at row 4 has no rows.
    const std::vector<uint8_t> streamOrder = {0, 0, 2, 2, 1, 1};
    GifImage image{2, 3, true, 2, encodeLiterals(streamOrder, 2, true), {}};
    const Decoded picture = decode(buildGif(2, 3, kFourColours, image));
    EXPECT_EQ(picture.pixels, coloursOf({0, 0, 1, 1, 2, 2}, kFourColours));
}

TEST(GifLzw, InterlacedRowsOfEveryHeightLandOncePerRow) {
    for (int height = 1; height <= 20; ++height) {
        // Each row's pixel says which row of the stream order it was: row r must get the value
        // the pass order gives it.
        std::vector<int> order;
        for (int start : {0, 4, 2, 1}) {
            // The four interlace passes start at rows 0, 4, 2 and 1 and step 8, 8, 4 and 2; order
            // lists the rows in the sequence the stream sends them.
            const int step = start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2;
            for (int r = start; r < height; r += step) order.push_back(r);
        }
        std::vector<uint8_t> streamRows;
        streamRows.reserve(order.size());
        for (int r : order) streamRows.push_back(uint8_t(r));
        std::vector<uint32_t> palette(256);
        // Each stream row is one pixel holding its target row number, and this identity palette
        // turns index r into colour r, so row r must end up holding r; heights up to 20 include
        // ones where later passes are empty.
        for (uint32_t i = 0; i < 256; ++i) palette[i] = i;
        GifImage image{1, height, true, 8, encodeLiterals(streamRows, 8, true), {}};
        const Decoded picture = decode(buildGif(1, height, palette, image));
        for (int r = 0; r < height; ++r) EXPECT_EQ(picture.pixels[size_t(r)], uint32_t(r)) << height;
    }
}

TEST(GifPalettes, LocalTableReplacesGlobalAndNoTableMeansAGreyRamp) {
    const std::vector<uint8_t> indices = {0, 1, 2, 3};
    const std::vector<uint32_t> local = {0x111111, 0x222222, 0x333333, 0x444444};
    // The four colours of the local table must win over kFourColours given as the global table.
    GifImage withLocal{4, 1, false, 2, encodeLiterals(indices, 2, true), local};
    EXPECT_EQ(decode(buildGif(4, 1, kFourColours, withLocal)).pixels, local);

    // With neither a global nor a local table, index i decodes to grey 0xiiiiii, so 7 gives
    // 0x070707; minCodeSize 8 lets the indices reach 255.
    GifImage grey{4, 1, false, 8, encodeLiterals({0, 7, 128, 255}, 8, true), {}};
    EXPECT_EQ(decode(buildGif(4, 1, {}, grey)).pixels, (std::vector<uint32_t>{0x000000, 0x070707, 0x808080, 0xFFFFFF}));
}

TEST(GifBlocks, ExtensionsAndStrayBytesBeforeTheImageAreSkipped) {
    const std::vector<uint8_t> before = {0x21, 0xF9, 4,   1,   0,   0,   3,   0,            // graphic control
                                         0x21, 0xFE, 3,   'a', 'b', 'c', 2,   'd', 'e', 0,  // comment in two sub-blocks
                                         0x00, 0x17,                                        // noise between blocks
                                         0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                         'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    // The right pixels show the decoder stepped over each extension by its sub-block lengths, and
    // over the two bytes that start no block, before reaching the image separator 0x2C.
    GifImage image{3, 1, false, 2, encodeLiterals({3, 2, 1}, 2, true), {}};
    EXPECT_EQ(decode(buildGif(3, 1, kFourColours, image, before)).pixels, coloursOf({3, 2, 1}, kFourColours));
}

// ---- damaged and hostile files ---------------------------------------------------------------

TEST(GifHostile, SizesOutsideTheCapOrNotAGifAreRefused) {
    GifImage image{1, 1, false, 2, encodeLiterals({1}, 2, true), {}};
    // gifReadSize reports the logical screen size, so these cases vary the screen and keep a 1 x 1
    // image: exactly kMaxPictureSide passes, while one more, a height of 65535 and a zero width
    // are refused, as are a wrong signature byte, two bytes and an empty file.
    EXPECT_TRUE(decode(buildGif(kMaxPictureSide, 1, kFourColours, image)).sized);
    EXPECT_FALSE(decode(buildGif(kMaxPictureSide + 1, 1, kFourColours, image)).sized);
    EXPECT_FALSE(decode(buildGif(1, 65535, kFourColours, image)).sized);
    EXPECT_FALSE(decode(buildGif(0, 5, kFourColours, image)).sized);
    std::vector<uint8_t> notGif = buildGif(1, 1, kFourColours, image);
    notGif[1] = 'X';
    EXPECT_FALSE(decode(notGif).sized);
    EXPECT_FALSE(decode({'G', 'I'}).sized);
    EXPECT_FALSE(decode({}).sized);
}

TEST(GifHostile, AnImageLargerThanItsScreenWritesOnlyInsideTheScreen) {
    std::vector<uint8_t> indices(64 * 64, 1);
    for (bool interlaced : {false, true}) {
        GifImage image{64, 64, interlaced, 2, encodeLiterals(indices, 2, true), {}};
        // The 3 x 2 screen gives a six-pixel buffer; all 64 x 64 image pixels are index 1, and
        // decode() fails the test if any of them reaches the guards.
        const Decoded picture = decode(buildGif(3, 2, kFourColours, image));  // guards checked inside
        EXPECT_EQ(picture.pixels, std::vector<uint32_t>(6, kFourColours[1]));
    }
}

TEST(GifHostile, BrokenStreamsStopAndLeaveTheRestAsItWas) {
    const uint32_t a = kFourColours[1];
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> codes;  // (code, width)
        int minCodeSize;
        std::vector<uint32_t> expected;
    };
    const uint32_t u = kUntouched;
    // Each case feeds hand-written codes into an 8 x 1 image: pixels decoded before the fault must
    // appear, and the rest must stay untouched. After a clear (4) the first literal adds no entry,
    // so the next free code is 6: 7 lies past it, and 6 itself has no previous string to extend.
    // Without a leading clear the literals still decode; after an early end code the following 1
    // is never read; a code size of 9 or 1 is refused before any pixel is written.
    const std::vector<Case> cases = {
        {"code past the next free one", {{4, 3}, {1, 3}, {7, 3}, {1, 3}}, 2, {a, u, u, u, u, u, u, u}},
        {"next free code right after a clear", {{4, 3}, {6, 3}, {1, 3}}, 2, {u, u, u, u, u, u, u, u}},
        {"no clear code first", {{1, 3}, {1, 3}, {5, 3}}, 2, {a, a, u, u, u, u, u, u}},
        {"end code early", {{4, 3}, {1, 3}, {5, 3}, {1, 3}}, 2, {a, u, u, u, u, u, u, u}},
        // 16 bits exactly: the table reaches 8 entries at the fourth code, which is 4 bits wide.
        {"data runs out", {{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 4}}, 2, {a, a, a, a, u, u, u, u}},
        {"code size above 8", {{512, 10}, {1, 10}}, 9, {u, u, u, u, u, u, u, u}},
        {"code size below 2", {{2, 2}, {1, 2}}, 1, {u, u, u, u, u, u, u, u}},
    };
    for (const Case& c : cases) {
        CodeWriter codes;
        for (auto [code, width] : c.codes) codes.put(code, width);
        GifImage image{8, 1, false, c.minCodeSize, codes.bytes(), {}};
        EXPECT_EQ(decode(buildGif(8, 1, kFourColours, image)).pixels, c.expected) << c.what;
    }
}

TEST(GifHostile, TruncatedFilesDecodeWhatIsThere) {
    std::vector<uint8_t> indices(400);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 4);
    GifImage image{20, 20, false, 2, encodeLiterals(indices, 2, true), {}};
    const std::vector<uint8_t> whole = buildGif(20, 20, kFourColours, image);
    size_t lastDecoded = 0;
    // Cuts the file at every length and skips cuts too short to give a size. For the rest, the
    // pixels must be a correct prefix followed only by kUntouched, that prefix must never shrink
    // as the cut grows, and the whole file must decode all 400 pixels.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        const Decoded picture = decode({whole.begin(), whole.begin() + long(cut)});
        if (!picture.sized) continue;
        size_t decoded = 0;
        while (decoded < picture.pixels.size() && picture.pixels[decoded] == kFourColours[indices[decoded]]) ++decoded;
        for (size_t i = decoded; i < picture.pixels.size(); ++i) ASSERT_EQ(picture.pixels[i], kUntouched) << cut;
        EXPECT_GE(decoded, lastDecoded);
        lastDecoded = decoded;
    }
    EXPECT_EQ(lastDecoded, indices.size());
}

TEST(GifHostile, AFileWithoutAnImageLeavesThePixels) {
    // A 2 x 2 screen with no global table, then a one-byte comment and the trailer: the size
    // reads, but no image separator ever comes, so all four pixels stay kUntouched.
    std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x21, 0xFE, 1, 'x', 0, 0x3B};
    EXPECT_EQ(decode(file).pixels, std::vector<uint32_t>(4, kUntouched));
    file.pop_back();  // and without a trailer either
    EXPECT_EQ(decode(file).pixels, std::vector<uint32_t>(4, kUntouched));
}

}  // namespace
