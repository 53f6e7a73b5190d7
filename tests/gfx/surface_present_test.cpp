/*
 * Tests how a Surface sends its frame to a Display backed by MemoryVideoBackend, an in-memory
 * screen that records each present's rectangles and its lock counts. open starts a 640 x 480
 * display at the given depth, presents twice to settle the start-up frame, then clears the record
 * and scribbles over the screen. The checks read 0xEE bytes wherever nothing was sent. Tests cover
 * dirty-rectangle tracking and the restore from the background, whole-frame presents, 16-bit
 * conversion in 565 and 555 layouts, clipping, a failed lock, a lost output, and the masks a new
 * display brings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "resource_test_files.h"
#include "support/memory_video_backend.h"
#include "surface_test_support.h"

using gfx::Sprite;
using gfx::Surface;
using platform::Display;
using platform::Rect;

namespace {

class PresentTest : public ::testing::Test {
protected:
    void open(int depth, bool use555 = false) {
        backend.use555 = use555;
        // init returns 0 on success; the Surface is built without a display and only gets one
        // here.
        ASSERT_EQ(display.init(640, 480, depth, true), 0);
        surface.setDisplay(&display);
        // The start-up frame, then the present that shows its restored areas.
        surface.present();
        surface.present();
        backend.presents.clear();
        backend.scribble();
    }

    MemoryVideoBackend backend;
    Display display{backend};
    Surface surface{nullptr, 640, 480};
};

TEST_F(PresentTest, TrackedAreaIsSentRestoredAndSentAgain) {
    open(32);
    surface.targetBackground();
    surface.fillRect(0, 0, 640, 480, 0, 0, 0x20);
    surface.targetFrame();
    surface.fillRect(0, 0, 640, 480, 0, 0, 0x20);
    surface.present();
    surface.present();
    backend.presents.clear();
    backend.scribble();

    // Trace: the 6 x 4 blit at (100, 100) marks that area. The first present sends it and cleans
    // the frame from the background (0x20), the second sends the same area again to show the
    // background, and the third sends nothing.
    Sprite sprite(6, 4);
    sprite.fill(0xFF112233);
    surface.blit(&sprite, 100, 100);
    surface.present();
    ASSERT_EQ(backend.presents.size(), 1u);
    EXPECT_EQ(backend.presents[0], (std::vector<Rect>{{100, 100, 6, 4}}));
    EXPECT_EQ(backend.pixel32(100, 100), 0xFF112233u);
    EXPECT_EQ(backend.pixel32(105, 103), 0xFF112233u);
    EXPECT_EQ(backend.pixel32(106, 103), 0xEEEEEEEEu);  // outside: not touched
    // The frame was cleaned from the background.
    EXPECT_EQ(surface.frame[100 * 640 + 100], 0x00000020u);

    surface.present();
    ASSERT_EQ(backend.presents.size(), 2u);
    EXPECT_EQ(backend.presents[1], (std::vector<Rect>{{100, 100, 6, 4}}));
    EXPECT_EQ(backend.pixel32(100, 100), 0x00000020u);

    surface.present();
    EXPECT_TRUE(backend.presents[2].empty());
}

TEST_F(PresentTest, UntrackedSendsTheWholeFrameAndKeepsIt) {
    open(32);
    // Untracked, a blit marks nothing: every present sends the whole 640 x 480 frame, and the
    // frame is not cleaned.
    surface.setDirtyTracking(false);
    Sprite sprite(2, 2);
    sprite.fill(0xFFABCDEF);
    surface.blit(&sprite, 10, 10);
    EXPECT_EQ(surface.dirtyCount, 0);
    for (int i = 0; i < 2; ++i) {
        surface.present();
        EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 0, 640, 480}}));
        EXPECT_EQ(backend.pixel32(639, 479), 0u);
    }
    EXPECT_EQ(surface.frame[10 * 640 + 10], 0xFFABCDEFu);
    EXPECT_EQ(backend.pixel32(11, 11), 0xFFABCDEFu);
    EXPECT_EQ(surface.dirtyCount, 0);
    EXPECT_EQ(surface.presentCount, 0);
}

struct ConversionCase {
    bool use555;
    uint32_t pixel;
    uint16_t expected;
};

// 0x00FF8040 in 565: red 0xFF >> 3 = 31 << 11, green 0x80 >> 2 = 32 << 5, blue 0x40 >> 3 = 8,
// giving 0xFC08. In 555 green is 0x80 >> 3 = 16 << 5, giving 0x7E08. Alpha is ignored, and
// 0x070307 rounds down to 0.
TEST_F(PresentTest, SixteenBitConversionTakesTheTopBits) {
    const ConversionCase cases[] = {
        {false, 0x00FF8040, 0xFC08}, {true, 0x00FF8040, 0x7E08},  {false, 0xFFFFFFFF, 0xFFFF},
        {true, 0x00FFFFFF, 0x7FFF},  {false, 0x00070307, 0x0000}, {false, 0x00080408, 0x0821},
    };
    for (const ConversionCase& c : cases) {
        open(16, c.use555);
        EXPECT_EQ(display.bitsPerPixel, 16);
        surface.frame[5 * 640 + 7] = c.pixel;
        surface.addDirtyRect(7, 5, 1, 1);
        surface.present();
        EXPECT_EQ(backend.pixel16(7, 5), c.expected) << std::hex << c.pixel;
        EXPECT_EQ(backend.pixel16(8, 5), 0xEEEE);
        // Released so that the next open can initialise the display again.
        display.release();
    }
}

TEST_F(PresentTest, EveryCopiedRectangleIsAnnouncedBeforeTheFlip) {
    open(32);
    surface.addDirtyRect(0, 0, 10, 10);
    surface.addDirtyRect(5, 5, 10, 10);
    surface.addDirtyRect(100, 0, 3, 3);
    surface.present();
    // The two overlapping areas merge into their bounding box (0, 0, 15, 15), the separate one
    // stays apart, and every lock is matched by an unlock.
    EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 0, 15, 15}, {100, 0, 3, 3}}));
    EXPECT_EQ(backend.locks, backend.unlocks);
}

TEST_F(PresentTest, AreasOffTheScreenAreCutToIt) {
    open(32);
    surface.addDirtyRect(-5, 470, 20, 30);
    surface.addDirtyRect(630, -3, 50, 5);
    surface.present();
    // (-5, 470, 20, 30) is cut to (0, 470, 15, 10) and (630, -3, 50, 5) to (630, 0, 10, 2); the
    // next present sends the same areas again as they are restored.
    EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 470, 15, 10}, {630, 0, 10, 2}}));
    surface.present();
    EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 470, 15, 10}, {630, 0, 10, 2}}));
}

TEST_F(PresentTest, FailedLockStillFlipsAndRestores) {
    open(32);
    surface.frame[0] = 0x00FFFFFF;
    surface.addDirtyRect(0, 0, 1, 1);
    backend.failLock = true;
    // With the lock failing, nothing reaches the screen and the present records an empty list, yet
    // the frame pixel is still restored from the background.
    surface.present();
    ASSERT_EQ(backend.presents.size(), 1u);
    EXPECT_TRUE(backend.presents[0].empty());
    EXPECT_EQ(backend.pixel32(0, 0), 0xEEEEEEEEu);
    EXPECT_EQ(surface.frame[0], 0u);
    EXPECT_EQ(surface.presentCount, 1);  // the cleaned area waits for the next present
    backend.failLock = false;
    surface.present();
    EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 0, 1, 1}}));
    EXPECT_EQ(backend.pixel32(0, 0), 0u);
}

TEST_F(PresentTest, AnOutputThatIsGoneIsReportedOnce) {
    open(32);
    FatalCatcher fatal;
    backend.close();
    surface.present();
    // Both calls happen after the output is closed, but only one message is expected.
    surface.presentAll();
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    EXPECT_EQ(FatalCatcher::messages()[0], "The picture can no longer be shown. The program will now exit.");
}

TEST_F(PresentTest, PresentAllSendsEverything) {
    open(32);
    surface.addDirtyRect(3, 3, 3, 3);
    surface.addPresentRect(9, 9, 9, 9);
    // presentAll sends the whole screen whatever areas are queued.
    surface.presentAll();
    EXPECT_EQ(backend.presents.back(), (std::vector<Rect>{{0, 0, 640, 480}}));
    EXPECT_EQ(backend.pixel32(639, 479), 0u);
}

TEST_F(PresentTest, NewDisplayBringsItsMasks) {
    open(16, true);
    // A 555 display gives red mask 0x7C00 at shift 10, green 0x03E0, and blue at shift 0.
    EXPECT_EQ(surface.redMask, 0x7C00);
    EXPECT_EQ(surface.redShift, 10);
    EXPECT_EQ(surface.greenMask, 0x03E0);
    EXPECT_EQ(surface.blueShift, 0);
}

}  // namespace
