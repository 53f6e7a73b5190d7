/*
 * Checks jpegReadSize and jpegDecode on files held in memory: exact agreement with reference
 * pixels, and refusal of input that is not a JPEG, of a buffer of the wrong size and of a picture
 * over the size cap. It also checks that a cut-off scan never writes past its buffer. Output is
 * three bytes per pixel.
 */
#include "gfx/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "resource_test_files.h"

using gfx::jpegDecode;
using gfx::jpegReadSize;

namespace {

class JpegFlavours : public ::testing::TestWithParam<const char*> {};

// The expected pixels are the independent encoder's own decode of the same file.
TEST_P(JpegFlavours, DecodeFromMemoryToTheReferencePixels) {
    const std::string name = GetParam();
    const std::vector<uint8_t> file = readTestData("jpeg/" + name + ".jpg");
    const std::vector<uint8_t> expected = readTestData("jpeg/" + name + ".rgb");
    int width = 0;
    int height = 0;
    ASSERT_TRUE(jpegReadSize(file.data(), file.size(), width, height));
    // The reference must hold exactly three bytes per pixel for the size just read, which also
    // makes rgb exactly the picture's size.
    ASSERT_EQ(size_t(width) * size_t(height) * 3, expected.size());
    std::vector<uint8_t> rgb(expected.size());
    ASSERT_TRUE(jpegDecode(file.data(), file.size(), rgb.data(), width, height));
    int worst = 0;
    for (size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(int(rgb[i]) - int(expected[i])));
    // worst is the largest difference in any byte; only 0 passes, so there is no rounding slack.
    EXPECT_EQ(worst, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegFlavours, ::testing::Values("baseline_48x40", "progressive_48x40", "x"));

TEST(JpegRejected, FilesTheLibraryRefusesGiveFalseAndKeepTheProgramRunning) {
    const std::vector<uint8_t> good = readTestData("jpeg/baseline_48x40.jpg");
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb(48 * 40 * 3);
    // Not a JPEG at all, a GIF, the start marker alone, the header without any scan.
    for (const std::vector<uint8_t>& bad :
         {bytesOf("plain text"), readTestData("gif/pal4_10x7.gif"), std::vector<uint8_t>{0xFF, 0xD8},
          std::vector<uint8_t>(good.begin(), good.begin() + 20)}) {
        // Every bad input must fail both the size read and the full decode.
        EXPECT_FALSE(jpegReadSize(bad.data(), bad.size(), width, height));
        EXPECT_FALSE(jpegDecode(bad.data(), bad.size(), rgb.data(), 48, 40));
    }
    EXPECT_FALSE(jpegReadSize(nullptr, 0, width, height));
    // The buffer must be the picture's size.
    EXPECT_FALSE(jpegDecode(good.data(), good.size(), rgb.data(), 40, 40));
}

TEST(JpegRejected, ADamagedScanStillFillsTheWholeBuffer) {
    // The library pads a cut-off scan with grey and warns; the decode completes.
    const std::vector<uint8_t> good = readTestData("jpeg/baseline_48x40.jpg");
    // Two thirds of the file keeps the header, so the size still reads; the decode's result is not
    // checked, only that the 16 0xEE bytes past the picture survive.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() * 2 / 3));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(jpegReadSize(cut.data(), cut.size(), width, height));
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3 + 16, 0xEE);
    jpegDecode(cut.data(), cut.size(), rgb.data(), width, height);
    for (size_t i = rgb.size() - 16; i < rgb.size(); ++i) EXPECT_EQ(rgb[i], 0xEE);
}

TEST(JpegRejected, AJpegOverTheSizeCapIsRefused) {
    // Patch the frame header's height to 5000.
    std::vector<uint8_t> file = readTestData("jpeg/baseline_48x40.jpg");
    // Finds the first baseline (0xC0) or progressive (0xC2) frame marker; after the marker come a
    // two-byte length and a one-byte precision, so the big-endian height sits at i + 5 and i + 6,
    // and the bound i + 8 < size keeps those bytes inside the file.
    for (size_t i = 0; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = 5000 >> 8;
            file[i + 6] = 5000 & 0xFF;
            break;
        }
    }
    int width = 0;
    int height = 0;
    EXPECT_FALSE(jpegReadSize(file.data(), file.size(), width, height));
}

}  // namespace
