/*
 * Checks ShownPicture::takeChanged, which compares the requested areas of a picture with the copy
 * it last recorded as shown. It clips each area to the picture, writes out the areas whose pixels
 * differ, and records them as shown. showAll records the whole picture, and reset forgets
 * everything. Every test runs at both 4 and 2 bytes per pixel, on rows padded past their pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/shown_picture.h"

namespace platform {
// Defined in namespace platform so EXPECT_EQ on vectors of Rect finds it through
// argument-dependent lookup.
bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace platform

using platform::Rect;

namespace {

// A 16 x 8 picture at 4 or 2 bytes per pixel, its rows padded as a back buffer's may be.
class ShownPictureTest : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kWidth = 16, kHeight = 8, kPadding = 12;
    void SetUp() override {
        bytes = GetParam();
        // At 4 bytes a row is 16 × 4 + 12 = 76 bytes, and at 2 bytes it is 44.
        pitch = kWidth * bytes + kPadding;
        picture.assign(size_t(pitch) * kHeight, 0x40);
        shown.reset(kWidth, kHeight, bytes);
    }
    // Changes only the last byte of the pixel, so a comparison that stopped short of the pixel's
    // final byte would miss it.
    void poke(int x, int y) { ++picture[size_t(y) * size_t(pitch) + size_t(x) * size_t(bytes) + size_t(bytes) - 1]; }
    std::vector<Rect> take(std::initializer_list<Rect> areas) {
        std::vector<Rect> in(areas), out(in.size());
        // out is sized for every input area, then shrunk to the count takeChanged reports as
        // written.
        out.resize(size_t(shown.takeChanged(picture.data(), pitch, in.data(), int(in.size()), out.data())));
        return out;
    }

    int bytes = 4, pitch = 0;
    std::vector<uint8_t> picture;
    platform::ShownPicture shown;
};

TEST_P(ShownPictureTest, BeforeAnythingIsShownEveryAreaIsNewsClippedToThePicture) {
    const std::vector<Rect> expected{{0, 0, 4, 4}, {12, 6, 4, 2}};
    // {-2,-3,6,7} clips to {0,0,4,4} and {12,6,9,9} clips to {12,6,4,2}. The area starting at x 20
    // lies wholly outside the picture and the zero-width area is empty, so both are dropped.
    EXPECT_EQ(take({{-2, -3, 6, 7}, {12, 6, 9, 9}, {20, 0, 4, 4}, {3, 3, 0, 5}}), expected);
}

TEST_P(ShownPictureTest, AnUnchangedPictureNamesNothingHoweverManyAreasAreRedrawn) {
    shown.showAll(picture.data(), pitch);
    EXPECT_TRUE(take({{0, 0, 16, 8}, {2, 2, 3, 3}}).empty());
}

TEST_P(ShownPictureTest, OnlyTheAreasWhosePixelsChangedAreNamedAndThenTakenAsShown) {
    shown.showAll(picture.data(), pitch);
    poke(15, 7);  // the last byte of the picture: the comparison reaches the very end
    poke(1, 1);
    const std::vector<Rect> expected{{0, 0, 2, 2}, {8, 4, 8, 4}};
    // The area {4,0,4,8} covers columns 4 to 7, where nothing was poked, so it is left out.
    EXPECT_EQ(take({{0, 0, 2, 2}, {4, 0, 4, 8}, {8, 4, 8, 4}}), expected);
    // The first take recorded those areas as shown, so asking again names nothing.
    EXPECT_TRUE(take({{0, 0, 2, 2}, {4, 0, 4, 8}, {8, 4, 8, 4}}).empty());
}

TEST_P(ShownPictureTest, AChangeUnderOverlappingAreasIsNamedOnceAndAChangeBesideItIsNot) {
    shown.showAll(picture.data(), pitch);
    poke(5, 5);
    const std::vector<Rect> first{{4, 4, 4, 4}};
    // {5,5,1,1} holds the same change, but the first area has already taken it as shown.
    EXPECT_EQ(take({{4, 4, 4, 4}, {5, 5, 1, 1}}), first);
    // A change in a row below the first changed one of its area is still carried over.
    poke(6, 2);
    poke(6, 7);
    const std::vector<Rect> second{{6, 2, 1, 6}};
    EXPECT_EQ(take({{6, 2, 1, 6}}), second);
    // The change at (6,7) went over with the area above, so a later area covering it finds nothing
    // new.
    EXPECT_TRUE(take({{6, 7, 1, 1}}).empty());
}

TEST_P(ShownPictureTest, AResetForgetsWhatWasShown) {
    shown.showAll(picture.data(), pitch);
    shown.reset(kWidth, kHeight, bytes);
    EXPECT_EQ(take({{0, 0, 1, 1}}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BytesPerPixel, ShownPictureTest, ::testing::Values(4, 2));

}  // namespace
