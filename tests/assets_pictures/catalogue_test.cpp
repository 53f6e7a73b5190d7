/*
 * Checks that every catalogued picture decodes, fits the size bounds its drawing code needs, and
 * matches a reference decode read from pictures.ref. readReference turns that text file into
 * ReferenceDecode records. GIF records carry a 64-bit FNV-1a hash of the exact RGB bytes. JPEG
 * records carry a grid of per-block channel means, compared within a small tolerance. One test
 * requires each catalogued colour or alpha path to appear in the reference file, so a new picture
 * cannot bypass the decode checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "picture_catalogue.h"

using gfx::Sprite;

namespace {

// The generator's own decode of each picture (tests/assets_pictures/pictures.ref).
struct ReferenceDecode {
    std::string kind;  // "gif" or "jpeg"
    std::string path;  // as the game names it, with backslashes
    int width = 0;
    int height = 0;
    unsigned long long hash = 0;  // gif: FNV-1a 64 of the R, G, B bytes, row by row
    // gridW and gridH are set only for jpeg records; means then holds gridW * gridH * 3 values,
    // blocks in row-major order, each as R, G, B.
    int gridW = 0;
    int gridH = 0;
    std::vector<int> means;  // jpeg: R, G, B mean of each grid block
};

// Makes reference paths compare equal to the catalogue's strings, e.g. "resources/gfx/x.jpg"
// becomes "resources\\gfx\\x.jpg".
std::string gameName(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Each line holds kind, path, width and height. A gif line then has one hex hash; any other kind
// has grid width, grid height and one hex string with two digits per mean. Blank lines and lines
// starting with '#' are skipped. An unreadable file yields an empty vector, which the found and
// checked counts then report.
std::vector<ReferenceDecode> readReference() {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/tests/assets_pictures/pictures.ref");
    std::vector<ReferenceDecode> all;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReferenceDecode r;
        std::string path;
        fields >> r.kind >> path >> r.width >> r.height;
        r.path = gameName(path);
        if (r.kind == "gif") {
            std::string hex;
            fields >> hex;
            // Base-16 parse; text that is not hex gives 0, which then fails the hash comparison.
            r.hash = std::strtoull(hex.c_str(), nullptr, 16);
        } else {
            std::string hex;
            fields >> r.gridW >> r.gridH >> hex;
            // Splits the hex string into digit pairs, e.g. "1Aff" gives 26 and 255; the i + 1
            // bound drops a trailing odd digit.
            for (size_t i = 0; i + 1 < hex.size(); i += 2) r.means.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        all.push_back(r);
    }
    return all;
}

// Feeds R, G, B of each pixel (ARGB shifts 16, 8, 0) and never the alpha byte, in stored row-major
// order. The two constants are the FNV-1a 64-bit offset basis and prime, and the unsigned multiply
// wraps mod 2^64.
unsigned long long fnv1a(const Sprite& sprite) {
    unsigned long long h = 0xCBF29CE484222325ull;
    for (int i = 0; i < sprite.pixelCount; ++i) {
        for (int shift : {16, 8, 0}) {
            h ^= (sprite.pixels[i] >> shift) & 0xFF;
            h *= 0x100000001B3ull;
        }
    }
    return h;
}

// Bounds are inclusive. A picture with an alpha picture must also have one of the same size, and
// the two-path Sprite constructor must succeed for the pair.
TEST(PictureCatalogue, EveryPictureLoadsAtASizeItsDrawingCodeCanUse) {
    for (const CataloguedPicture& p : pictureCatalogue()) {
        SCOPED_TRACE(p.colour);
        const Sprite colour(p.colour, true);
        ASSERT_FALSE(colour.empty());
        EXPECT_GE(colour.width, p.minWidth);
        EXPECT_GE(colour.height, p.minHeight);
        EXPECT_LE(colour.width, p.maxWidth);
        EXPECT_LE(colour.height, p.maxHeight);
        if (p.alpha == nullptr) continue;
        const Sprite alpha(p.alpha, true);
        ASSERT_FALSE(alpha.empty()) << p.alpha;
        EXPECT_EQ(alpha.width, colour.width) << p.alpha;
        EXPECT_EQ(alpha.height, colour.height) << p.alpha;
        EXPECT_FALSE(Sprite(p.colour, p.alpha, true).empty());
    }
}

// Pictures that serve as their own alpha, such as the glow masks and lines, are skipped.
TEST(PictureCatalogue, AlphaPicturesAreGrey) {
    // The game reads only the blue byte; a coloured alpha picture would mean a painting mistake.
    for (const CataloguedPicture& p : pictureCatalogue()) {
        if (p.alpha == nullptr || std::string(p.alpha) == p.colour) continue;
        SCOPED_TRACE(p.alpha);
        const Sprite alpha(p.alpha, true);
        for (int i = 0; i < alpha.pixelCount; ++i) {
            const uint32_t px = alpha.pixels[i];
            // ASSERT leaves the whole test at the first coloured pixel, so a bad picture produces
            // one failure rather than thousands.
            ASSERT_EQ(channel(px, 16), channel(px, 0)) << i;
            ASSERT_EQ(channel(px, 8), channel(px, 0)) << i;
        }
    }
}

TEST(PictureCatalogue, EveryPictureHasAReferenceDecode) {
    const std::vector<ReferenceDecode> reference = readReference();
    for (const CataloguedPicture& p : pictureCatalogue()) {
        // Both paths are looked up; a nullptr alpha is skipped.
        for (const char* path : {p.colour, p.alpha}) {
            if (path == nullptr) continue;
            bool found = false;
            for (const ReferenceDecode& r : reference) found = found || r.path == path;
            EXPECT_TRUE(found) << path;
        }
    }
}

TEST(PictureDecoding, GifsDecodeToExactlyThePixelsTheGeneratorWrote) {
    int checked = 0;
    for (const ReferenceDecode& r : readReference()) {
        if (r.kind != "gif") continue;
        SCOPED_TRACE(r.path);
        const Sprite sprite(r.path.c_str(), true);
        ASSERT_EQ(sprite.width, r.width);
        ASSERT_EQ(sprite.height, r.height);
        EXPECT_EQ(fnv1a(sprite), r.hash);
        ++checked;
    }
    // Without this count, a reference file with no gif lines would pass vacuously.
    EXPECT_GT(checked, 0);
}

TEST(PictureDecoding, JpegsDecodeToTheGeneratorsPictureWithinJpegTolerance) {
    constexpr int kTolerance = 3;  // decoders may round the inverse transform differently
    int checked = 0;
    for (const ReferenceDecode& r : readReference()) {
        if (r.kind != "jpeg") continue;
        SCOPED_TRACE(r.path);
        const Sprite sprite(r.path.c_str(), true);
        ASSERT_EQ(sprite.width, r.width);
        ASSERT_EQ(sprite.height, r.height);
        // Checked before indexing means below.
        ASSERT_EQ(r.means.size(), size_t(r.gridW) * size_t(r.gridH) * 3);
        for (int gy = 0; gy < r.gridH; ++gy) {
            for (int gx = 0; gx < r.gridW; ++gx) {
                // Integer division makes the blocks tile the picture exactly even when the size is
                // not a multiple of the grid, e.g. width 10 and gridW 3 give columns 0–3, 3–6 and
                // 6–10.
                const int x0 = gx * r.width / r.gridW, x1 = (gx + 1) * r.width / r.gridW;
                const int y0 = gy * r.height / r.gridH, y1 = (gy + 1) * r.height / r.gridH;
                for (int c = 0; c < 3; ++c) {
                    long sum = 0;
                    for (int y = y0; y < y1; ++y) {
                        // c = 0, 1, 2 selects shifts 16, 8, 0 (R, G, B), matching the order in
                        // means; r.width equals sprite.width by the assert above.
                        for (int x = x0; x < x1; ++x) sum += channel(sprite.pixels[y * r.width + x], 16 - 8 * c);
                    }
                    const double mean = double(sum) / double((x1 - x0) * (y1 - y0));
                    const int expected = r.means[size_t(gy * r.gridW + gx) * 3 + size_t(c)];
                    // The mean is rounded to the nearest integer before it is compared with the
                    // stored integer mean.
                    ASSERT_LE(std::abs(int(std::lround(mean)) - expected), kTolerance)
                        << "block " << gx << "," << gy << " channel " << c;
                }
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
