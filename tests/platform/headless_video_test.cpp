/*
 * These tests check HeadlessVideo, an in-memory video surface. Pixels written through lock reach
 * its visible picture only inside rectangles passed to present, and it records each presented
 * frame. Flags make it refuse modes or report a failed present. The Display wrapper is tested on
 * top of it: it gathers changed areas with noteChanged and sends them on flip, and its init falls
 * back or fails when the video refuses a mode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/headless/headless_video.h"

using platform::Display;
using platform::Rect;

namespace {

// Writes straight into the locked surface, pitch bytes per row and 4 bytes per pixel, so it fits
// only 32-bit modes.
void putPixel32(platform::HeadlessVideo& video, int x, int y, uint32_t value) {
    int pitch = 0;
    uint8_t* bits = video.lock(pitch);
    std::memcpy(bits + y * pitch + x * 4, &value, 4);
}

TEST(HeadlessVideo, OnlyTheSentRectanglesReachTheVisiblePicture) {
    platform::HeadlessVideo video;
    ASSERT_TRUE(video.open(true, 640, 480, 32));
    putPixel32(video, 5, 5, 0xFF123456);
    // This pixel lies outside the rectangle sent below.
    putPixel32(video, 100, 100, 0x00ABCDEF);
    const Rect sent{0, 0, 10, 10};
    ASSERT_EQ(video.present(&sent, 1), 0);
    EXPECT_EQ(video.screenPixel(5, 5), 0x123456u);  // alpha dropped
    EXPECT_EQ(video.screenPixel(100, 100), 0u);     // written but never sent
    ASSERT_NE(video.lastFrame(), nullptr);
    ASSERT_EQ(video.lastFrame()->rects.size(), 1u);
    EXPECT_EQ(video.lastFrame()->rects[0].w, 10);

    // The rectangle runs 40 pixels past both edges of the 640×480 picture, yet present still
    // succeeds.
    const Rect outside{630, 470, 50, 50};  // clipped to the picture
    EXPECT_EQ(video.present(&outside, 1), 0);
    EXPECT_EQ(video.presentCount(), 2);
}

TEST(HeadlessVideo, ADroppedFrameGoesOutWithTheNextFlip) {
    platform::HeadlessVideo video;
    Display display(video);
    ASSERT_EQ(display.init(640, 480, 32, true), platform::kDisplayOk);
    putPixel32(video, 5, 5, 0x00123456);
    display.noteChanged(0, 0, 10, 10);
    // Forcing a lost display makes the flip fail, and the changed pixel does not reach the
    // picture.
    video.presentResult = platform::kDisplayLost;
    EXPECT_EQ(display.flip(), platform::kDisplayLost);
    EXPECT_EQ(video.screenPixel(5, 5), 0u);
    video.presentResult = platform::kDisplayOk;
    display.noteChanged(100, 100, 1, 1);
    // The flip after the failure sends the held-over rectangle together with the new one, hence
    // two rectangles.
    EXPECT_EQ(display.flip(), platform::kDisplayOk);
    EXPECT_EQ(video.screenPixel(5, 5), 0x123456u);
    ASSERT_NE(video.lastFrame(), nullptr);
    EXPECT_EQ(video.lastFrame()->rects.size(), 2u);
    // Sent once: the next flip has nothing left over.
    EXPECT_EQ(display.flip(), platform::kDisplayOk);
    // With no changes noted, a flip still presents, with an empty rectangle list.
    EXPECT_TRUE(video.lastFrame()->rects.empty());
}

TEST(HeadlessVideo, SixteenBitPixelsAreWidenedForThePicture) {
    platform::HeadlessVideo video;
    ASSERT_TRUE(video.open(false, 640, 480, 16));
    EXPECT_EQ(video.redMask(), 0xF800u);
    EXPECT_EQ(video.greenMask(), 0x07E0u);
    EXPECT_EQ(video.blueMask(), 0x001Fu);
    int pitch = 0;
    uint8_t* bits = video.lock(pitch);
    // 640 pixels × 2 bytes each.
    EXPECT_EQ(pitch, 1280);
    const uint16_t white = 0xFFFF, mixed = 0xFC08;  // 0xFF8040 in 5-6-5
    std::memcpy(bits, &white, 2);
    std::memcpy(bits + 2, &mixed, 2);
    const Rect sent{0, 0, 2, 1};
    video.present(&sent, 1);
    EXPECT_EQ(video.screenPixel(0, 0), 0xFFFFFFu);
    // 0xFC08 splits into red 31, green 32 and blue 8. Each widens by shifting up and filling the
    // low bits from its own top bits: green 32<<2 | 32>>4 = 0x82 and blue 8<<3 | 8>>2 = 0x42,
    // which gives 0xFF8242 rather than 0xFF8040.
    EXPECT_EQ(video.screenPixel(1, 0), 0xFF8242u);
}

TEST(HeadlessVideo, RefusalsMakeTheDisplayFail) {
    struct Case {
        bool refuseWindowed, refuseFullscreen, refuse32;
        bool windowed;
        int depth;
        int expectedResult;
        int expectedDepth;
    };
    // A refused windowed or fullscreen mode makes init return kDisplayInvalid.
    const Case cases[] = {
        {false, false, false, true, 32, 0, 32},
        {true, false, false, true, 32, platform::kDisplayInvalid, 0},
        {false, true, false, false, 32, platform::kDisplayInvalid, 0},
        {false, false, true, false, 32, 0, 16},  // fullscreen falls back to 16 bits
        {false, false, false, false, 16, 0, 16},
    };
    for (const Case& c : cases) {
        platform::HeadlessVideo video;
        video.refuseWindowed = c.refuseWindowed;
        video.refuseFullscreen = c.refuseFullscreen;
        video.refuse32Bits = c.refuse32;
        Display display(video);
        EXPECT_EQ(display.init(640, 480, c.depth, c.windowed), c.expectedResult);
        // Depth and windowed are checked only when init succeeded.
        if (c.expectedResult == 0) {
            EXPECT_EQ(display.bitsPerPixel, c.expectedDepth);
            EXPECT_EQ(display.windowed, c.windowed);
        }
    }
}

TEST(HeadlessVideo, KeepsOnlyTheNewestFrames) {
    platform::HeadlessVideo video;
    video.maxKeptFrames = 3;
    ASSERT_TRUE(video.open(true, 640, 480, 32));
    // Presenting with no rectangles still counts as a frame.
    for (int i = 0; i < 10; ++i) video.present(nullptr, 0);
    EXPECT_EQ(video.frames().size(), 3u);
    // Only the newest three frames are kept, but every present is counted.
    EXPECT_EQ(video.presentCount(), 10);
}

}  // namespace
