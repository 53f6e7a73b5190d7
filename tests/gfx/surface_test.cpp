/*
 * Checks gfx::Surface's rectangle bookkeeping, clipping, render targets and whole-buffer copies,
 * plus Display's decoding of colour masks. Dirty and present rectangles are read back through
 * their count and array fields and compared as vectors, using the Rect equality and printing from
 * the support header. Many tests build a 640x480 surface with no display and then zero dirtyCount.
 * A new surface already holds one full-screen dirty rectangle, which would otherwise absorb every
 * later addition.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "surface_test_support.h"

using gfx::Sprite;
using gfx::Surface;
using platform::Display;
using platform::EdgeRect;
using platform::Rect;

namespace {

// Copies the first dirtyCount entries of the fixed array so that a whole list compares in one
// expectation; presentList does the same for the present list.
std::vector<Rect> dirtyList(const Surface& s) { return {s.dirtyRects, s.dirtyRects + s.dirtyCount}; }
std::vector<Rect> presentList(const Surface& s) { return {s.presentRects, s.presentRects + s.presentCount}; }

// One merge scenario: the rectangles added in order, and the list that both tracked lists should
// end with.
struct MergeCase {
    const char* name;
    std::vector<Rect> added;
    std::vector<Rect> expected;
};

class RectListTest : public ::testing::TestWithParam<MergeCase> {};

// Each rectangle goes into both lists in turn, so a difference in their merge rules fails one of
// the two expectations.
TEST_P(RectListTest, BothListsMergeTheSameWay) {
    Surface surface(nullptr, 640, 480);
    surface.dirtyCount = 0;
    for (const Rect& r : GetParam().added) {
        surface.addDirtyRect(r.x, r.y, r.w, r.h);
        surface.addPresentRect(r.x, r.y, r.w, r.h);
    }
    EXPECT_EQ(dirtyList(surface), GetParam().expected);
    EXPECT_EQ(presentList(surface), GetParam().expected);
}

// Traces: (0,0,10,10) and (5,5,10,10) overlap and give the box (0,0,15,15). Rectangles that only
// share an edge stay separate. In FirstOverlapWins, (5,0,20,5) overlaps both entries but grows
// only the first, to (0,0,25,10), and leaves the second as it was. A zero or negative width or
// height adds nothing. The lambda turns each case's name into the test suffix.
INSTANTIATE_TEST_SUITE_P(
    Rules, RectListTest,
    ::testing::Values(
        MergeCase{"OverlapBecomesBoundingBox", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        MergeCase{"TouchingStayApart", {{0, 0, 10, 10}, {10, 0, 5, 5}}, {{0, 0, 10, 10}, {10, 0, 5, 5}}},
        MergeCase{"TouchingBelowStaysApart", {{0, 0, 10, 10}, {0, 10, 10, 5}}, {{0, 0, 10, 10}, {0, 10, 10, 5}}},
        MergeCase{
            "FirstOverlapWins", {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 5}}, {{0, 0, 25, 10}, {20, 0, 10, 10}}},
        MergeCase{"ContainedLeavesEntryAlone", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
        MergeCase{"EmptyIgnored", {{0, 0, 0, 10}, {3, 3, 10, 0}, {1, 1, -4, 5}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With tracking off, dirty additions are dropped while the present list still records its
// rectangle.
TEST(SurfaceDirty, TrackingOffIgnoresDirtyButNotPresentRects) {
    Surface surface(nullptr, 640, 480);
    surface.dirtyCount = 0;
    surface.setDirtyTracking(false);
    surface.addDirtyRect(1, 1, 5, 5);
    surface.addPresentRect(1, 1, 5, 5);
    EXPECT_EQ(surface.dirtyCount, 0);
    EXPECT_EQ(surface.presentCount, 1);
}

// Adds one rectangle more than kMaxRects, with gaps so that none can merge; the extra one must
// widen the last slot.
TEST(SurfaceDirty, OverflowGrowsTheLastEntryInsteadOfDropping) {
    Surface surface(nullptr, 640, 480);
    surface.dirtyCount = 0;
    // 513 separate one-pixel areas on a grid with gaps.
    for (int i = 0; i <= Surface::kMaxRects; ++i) surface.addDirtyRect((i % 32) * 2, (i / 32) * 2, 1, 1);
    // The count stops at the cap rather than growing past the array.
    ASSERT_EQ(surface.dirtyCount, Surface::kMaxRects);
    const Rect last = surface.dirtyRects[Surface::kMaxRects - 1];
    // Rect 511 is (62, 30); rect 512 is (0, 32): the last slot now spans both.
    EXPECT_EQ(last, (Rect{0, 30, 63, 3}));
    // Earlier slots are untouched by the overflow.
    EXPECT_EQ(surface.dirtyRects[0], (Rect{0, 0, 1, 1}));
}

// Both an off-screen dirty rectangle and a pending present rectangle are discarded, leaving only
// the full 640x480 dirty rectangle and an empty present list.
TEST(SurfaceDirty, InvalidateAllLeavesOneFullScreenRect) {
    Surface surface(nullptr, 640, 480);
    surface.addPresentRect(3, 3, 3, 3);
    surface.addDirtyRect(700, 0, 5, 5);
    surface.invalidateAll();
    EXPECT_EQ(dirtyList(surface), (std::vector<Rect>{{0, 0, 640, 480}}));
    EXPECT_EQ(surface.presentCount, 0);
}

struct ClipCase {
    int x0, y0, x1, y1;
    EdgeRect expected;
};

// Each edge is clamped into 0..640 or 0..480 on its own, with no reordering. In the third case
// right -1 becomes 0 and bottom -2 becomes 0, which leaves bottom above top at 3. resetClip then
// restores the whole screen.
TEST(SurfaceClip, SetClipPinsToTheTarget) {
    const ClipCase cases[] = {
        {-10, -10, 700, 500, {0, 0, 640, 480}},
        {10, 20, 30, 40, {10, 20, 30, 40}},
        {-5, 3, -1, -2, {0, 3, 0, 0}},
    };
    Surface surface(nullptr, 640, 480);
    for (const ClipCase& c : cases) {
        surface.setClip(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(surface.clip.left, c.expected.left);
        EXPECT_EQ(surface.clip.top, c.expected.top);
        EXPECT_EQ(surface.clip.right, c.expected.right);
        EXPECT_EQ(surface.clip.bottom, c.expected.bottom);
    }
    surface.resetClip();
    EXPECT_EQ(surface.clip.right, 640);
    EXPECT_EQ(surface.clip.bottom, 480);
}

// Targeting a sprite makes width and clip follow its 8x4 size. fillRect from (6,2) then reaches
// only x 6..7 and y 2..3, so index 3*8+7 takes the colour packed as 0x00RRGGBB, while row 1 keeps
// the 0xFFFFFFFF fill.
TEST(SurfaceTargets, SpriteTargetUsesItsSizeUntilRestored) {
    Surface surface(nullptr, 640, 480);
    Sprite sprite(8, 4);
    sprite.fill(0xFFFFFFFF);
    surface.targetSprite(sprite);
    EXPECT_EQ(surface.target, sprite.pixels);
    EXPECT_EQ(surface.width, 8);
    EXPECT_EQ(surface.clip.right, 8);
    EXPECT_EQ(surface.clip.bottom, 4);
    surface.fillRect(6, 2, 10, 10, 1, 2, 3);  // clipped to the sprite
    EXPECT_EQ(sprite.pixels[3 * 8 + 7], 0x00010203u);
    EXPECT_EQ(sprite.pixels[1 * 8 + 7], 0xFFFFFFFFu);
    // A later setClip is clamped to the sprite, not to the screen.
    surface.setClip(0, 0, 700, 700);
    EXPECT_EQ(surface.clip.right, 8);

    // After restoreScreenSize and targetFrame, size, clip and target are all back to the 640x480
    // frame.
    surface.restoreScreenSize();
    surface.targetFrame();
    EXPECT_EQ(surface.width, 640);
    EXPECT_EQ(surface.height, 480);
    EXPECT_EQ(surface.clip.right, 640);
    EXPECT_EQ(surface.target, surface.frame);
}

// clear fills only the current target, here the background, so frame stays at zero; it also resets
// the lists to one full-screen dirty rectangle and no present rectangles.
TEST(SurfaceTargets, ClearFillsOnlyTheTargetAndInvalidates) {
    Surface surface(nullptr, 640, 480);
    surface.targetBackground();
    surface.addPresentRect(1, 1, 1, 1);
    surface.clear(0x12, 0x34, 0x56);
    EXPECT_EQ(surface.background[0], 0x00123456u);
    EXPECT_EQ(surface.background[640 * 480 - 1], 0x00123456u);
    EXPECT_EQ(surface.frame[0], 0u);
    EXPECT_EQ(dirtyList(surface), (std::vector<Rect>{{0, 0, 640, 480}}));
    EXPECT_EQ(surface.presentCount, 0);

    // A sprite target is smaller than the screen: only its own pixels are filled.
    Sprite sprite(3, 2);
    sprite.fill(0);
    surface.targetSprite(sprite);
    surface.clear(1, 1, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sprite.pixels[i], 0x00010101u);
    // Even with a 3x2 sprite as target, the dirty list becomes the full 640x480 screen rectangle.
    EXPECT_EQ(dirtyList(surface), (std::vector<Rect>{{0, 0, 640, 480}}));
}

// A new surface draws to frame, tracks dirty areas, and holds 640*480 pixels of 4 bytes each.
TEST(SurfaceBuffers, StartBlackAndCopyWhole) {
    Surface surface(nullptr, 640, 480);
    EXPECT_EQ(surface.target, surface.frame);
    EXPECT_TRUE(surface.dirtyTracking);
    EXPECT_EQ(dirtyList(surface), (std::vector<Rect>{{0, 0, 640, 480}}));
    EXPECT_EQ(surface.pixelCount, 640 * 480);
    EXPECT_EQ(surface.bufferBytes, 640 * 480 * 4);

    std::vector<uint32_t> picture(640 * 480);
    // Each pixel gets a varied value so that a shifted or partial copy shows up as a mismatch.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 2654435761u);
    surface.setBackground(picture.data());
    surface.backgroundToSaved();
    surface.savedToFrame();
    EXPECT_EQ(std::vector<uint32_t>(surface.frame, surface.frame + 640 * 480), picture);
    std::vector<uint32_t> copy(640 * 480);
    surface.copyBackgroundTo(copy.data());
    EXPECT_EQ(copy, picture);
    // The frame becomes all 7s, and frameToBackground copies them into background.
    // savedToBackground then brings back the picture saved earlier by backgroundToSaved, so the
    // last two checks see the picture and 7.
    surface.setFrame(std::vector<uint32_t>(640 * 480, 7).data());
    surface.frameToBackground();
    surface.savedToBackground();
    EXPECT_EQ(surface.background[12345], picture[12345]);
    EXPECT_EQ(surface.frame[12345], 7u);
}

// The expected lowest set bit and run length for one channel mask.
struct MaskCase {
    uint32_t mask;
    int shift, bits;
};

// For example, 0xF800 has bits 11 to 15 set, giving shift 11 and width 5.
TEST(DisplayMasks, ShiftAndWidth) {
    const MaskCase cases[] = {{0x07E0, 5, 6}, {0x7C00, 10, 5},   {0xF800, 11, 5},
                              {0x1F, 0, 5},   {0xFF0000, 16, 8}, {0, 0, 0}};
    for (const MaskCase& c : cases) {
        // Both outputs start at -1, which shows that a zero mask still writes 0 and 0 instead of
        // leaving them unset.
        int shift = -1, bits = -1;
        Display::maskShiftAndWidth(c.mask, shift, bits);
        EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
        EXPECT_EQ(bits, c.bits) << std::hex << c.mask;
    }
}

}  // namespace
