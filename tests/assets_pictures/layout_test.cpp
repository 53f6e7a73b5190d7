/*
 * Checks picture contents against the coordinates the game draws and hit-tests with. Block tiles
 * must differ in mean colour, and title glow masks must cover their buttons. Hover regions of the
 * button sheets must differ from the background they cover, panel alpha must be opaque under those
 * regions, and sprite anchor pixels must be inked. Each test keeps its coordinates in a local
 * table and reads pixels through gfx::Sprite with channel and blueOf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gfx/sprite.h"
#include "picture_catalogue.h"

using gfx::Sprite;

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Nothing is bounds-checked, so callers must keep the rectangle inside the sprite. Channels are
// summed in doubles, then divided by the area.
Rgb meanColour(const Sprite& s, int x0, int y0, int w, int h) {
    Rgb m;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t px = s.pixels[y * s.width + x];
            m.r += channel(px, 16);
            m.g += channel(px, 8);
            m.b += channel(px, 0);
        }
    }
    const double n = double(w) * h;
    return {m.r / n, m.g / n, m.b / n};
}

TEST(BlockTiles, AnyTwoTilesAreToldApartAtAGlance) {
    // The sheet holds ten 24×24 tiles side by side, so its width is asserted before slicing at 24
    // * i.
    const Sprite tiles("resources\\gfx\\tiles.jpg", true);
    ASSERT_EQ(tiles.width, 240);
    Rgb means[10];
    for (int i = 0; i < 10; ++i) means[i] = meanColour(tiles, 24 * i, 0, 24, 24);
    for (int a = 0; a < 10; ++a) {
        for (int b = a + 1; b < 10; ++b) {
            // This is the Euclidean distance between two tiles' mean colours. All 45 pairs of the
            // ten tiles must lie more than 60 apart.
            const double d = std::sqrt(std::pow(means[a].r - means[b].r, 2) + std::pow(means[a].g - means[b].g, 2) +
                                       std::pow(means[a].b - means[b].b, 2));
            EXPECT_GT(d, 60.0) << "tiles " << a << " and " << b;
        }
    }
}

// The title's mode buttons: hit rectangle (edges excluded) and where the glow mask is laid.
struct GlowMask {
    // maskX and maskY give where the mask's top-left lands on screen. x0..y1 is the hit rectangle;
    // its edges are excluded, hence the loops from x0 + 1 to before x1.
    const char* path;
    int maskX, maskY;
    int x0, y0, x1, y1;
};

TEST(TitleGlowMasks, AreInkedUnderTheirButtonsHitRectangles) {
    const GlowMask masks[] = {
        {"resources\\gfx\\arcadea.gif", 34, 292, 36, 294, 197, 372},
        {"resources\\gfx\\bombsa.gif", 211, 277, 210, 280, 336, 375},
        {"resources\\gfx\\60seca.gif", 359, 278, 362, 280, 481, 382},
        {"resources\\gfx\\wta.gif", 494, 272, 496, 276, 620, 375},
    };
    for (const GlowMask& m : masks) {
        SCOPED_TRACE(m.path);
        // The mask is passed as both colour and alpha, as in the catalogue.
        const Sprite mask(m.path, m.path, true);
        ASSERT_FALSE(mask.empty());
        int inked = 0, total = 0;
        for (int y = m.y0 + 1; y < m.y1; ++y) {
            for (int x = m.x0 + 1; x < m.x1; ++x) {
                const int mx = x - m.maskX, my = y - m.maskY;
                ++total;
                // Pixels that fall off the mask still count in total, so a mask too small for its
                // button lowers the ratio.
                if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                // A top (alpha) byte above 64 counts as inked.
                inked += (mask.pixels[my * mask.width + mx] >> 24) > 64;
            }
        }
        // Rounded corners may stay dark; the body of the button may not.
        EXPECT_GT(double(inked) / total, 0.95);
        // The centre of the hit rectangle must be fully opaque. For the arcade button the centre
        // is (116, 333); minus (34, 292), that is mask pixel (82, 41).
        const int cx = (m.x0 + m.x1) / 2 - m.maskX, cy = (m.y0 + m.y1) / 2 - m.maskY;
        EXPECT_EQ(mask.pixels[cy * mask.width + cx] >> 24, 255u);
    }
}

// A hover region of a sheet and the place it covers on the picture it is drawn over.
struct HoverRegion {
    // sx, sy, w and h give the region on the sheet; x and y give its top-left on the under
    // picture.
    const char* sheet;
    int sx, sy, w, h;
    const char* under;
    int x, y;
};

TEST(ButtonSheets, EveryHoverRegionDiffersVisiblyFromWhatItCovers) {
    const HoverRegion regions[] = {
        {"resources\\gfx\\buttons.jpg", 1, 1, 178, 51, "resources\\gfx\\title.jpg", 146, 415},
        {"resources\\gfx\\buttons.jpg", 180, 1, 178, 51, "resources\\gfx\\title.jpg", 344, 414},
        {"resources\\gfx\\buttons.jpg", 206, 52, 77, 42, "resources\\gfx\\popup.jpg", 28, 367},
        {"resources\\gfx\\buttons.jpg", 213, 95, 147, 38, "resources\\gfx\\popup.jpg", 70, 304},
        {"resources\\gfx\\buttons.jpg", 286, 52, 79, 42, "resources\\gfx\\highscores.jpg", 190, 367},
        {"resources\\gfx\\buttons.jpg", 0, 55, 95, 31, "resources\\gfx\\highscores.jpg", 58, 306},
        {"resources\\gfx\\buttons.jpg", 98, 55, 106, 31, "resources\\gfx\\highscores.jpg", 156, 306},
        {"resources\\gfx\\buttons.jpg", 0, 96, 213, 53, "resources\\gfx\\highscores.jpg", 54, 296},
        {"resources\\gfx\\ingame_buttons.jpg", 22, 0, 46, 44, "resources\\gfx\\main.jpg", 22, 383},
        {"resources\\gfx\\ingame_buttons.jpg", 83, 0, 111, 43, "resources\\gfx\\main.jpg", 83, 383},
        {"resources\\gfx\\ingame_buttons.jpg", 210, 0, 47, 44, "resources\\gfx\\main.jpg", 210, 383},
        {"resources\\gfx\\ingame_buttons.jpg", 7, 46, 148, 45, "resources\\gfx\\main.jpg", 7, 429},
        {"resources\\gfx\\ingame_buttons.jpg", 159, 47, 111, 43, "resources\\gfx\\main.jpg", 159, 430},
    };
    for (const HoverRegion& r : regions) {
        SCOPED_TRACE(testing::Message() << r.sheet << " (" << r.sx << "," << r.sy << ")");
        const Sprite sheet(r.sheet, true);
        const Sprite under(r.under, true);
        // Like the game, draw only what lies on the sheet (one region runs a column past it).
        const int w = std::min(r.w, sheet.width - r.sx);
        ASSERT_GT(w, 0);
        // Only the width is clipped; the height and the destination must fit as given.
        ASSERT_LE(r.sy + r.h, sheet.height);
        ASSERT_LE(r.x + w, under.width);
        ASSERT_LE(r.y + r.h, under.height);
        double diff = 0;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t a = sheet.pixels[(r.sy + y) * sheet.width + r.sx + x];
                const uint32_t b = under.pixels[(r.y + y) * under.width + r.x + x];
                for (int shift : {16, 8, 0}) diff += std::abs(channel(a, shift) - channel(b, shift));
            }
        }
        // The mean absolute difference per channel must exceed 20.
        EXPECT_GT(diff / (3.0 * w * r.h), 20.0);
    }
}

// The areas are the hover regions' destinations on popup and highscores. The 78 width is the
// clipped one from the hover test. The blue byte must be exactly 255 throughout.
TEST(PanelAlpha, IsOpaqueUnderEveryHoverRegion) {
    struct Area {
        const char* alpha;
        int x, y, w, h;
    };
    const Area areas[] = {
        {"resources\\gfx\\popupa.gif", 28, 367, 77, 42},        {"resources\\gfx\\popupa.gif", 70, 304, 147, 38},
        {"resources\\gfx\\highscoresa.gif", 190, 367, 78, 42},  {"resources\\gfx\\highscoresa.gif", 58, 306, 95, 31},
        {"resources\\gfx\\highscoresa.gif", 156, 306, 106, 31}, {"resources\\gfx\\highscoresa.gif", 54, 296, 213, 53},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(testing::Message() << a.alpha << " (" << a.x << "," << a.y << ")");
        const Sprite alpha(a.alpha, true);
        for (int y = a.y; y < a.y + a.h; ++y) {
            for (int x = a.x; x < a.x + a.w; ++x) {
                ASSERT_EQ(blueOf(alpha.pixels[y * alpha.width + x]), 255) << x << "," << y;
            }
        }
    }
}

TEST(SpriteAnchors, ThePixelsTheCodeAimsWithAreInked) {
    struct Anchor {
        const char* alpha;
        int x, y;
        const char* why;
    };
    const Anchor anchors[] = {
        {"resources\\gfx\\cursora.gif", 4, 0, "arrow tip is the hotspot"},
        {"resources\\gfx\\needlea.gif", 7, 3, "needle tip meets the trace"},
        {"resources\\gfx\\planea.gif", 33, 2, "the nose points up"},
    };
    for (const Anchor& a : anchors) {
        const Sprite alpha(a.alpha, true);
        // A blue byte above 40 at the pixel counts as inked.
        EXPECT_GT(blueOf(alpha.pixels[a.y * alpha.width + a.x]), 40) << a.why;
    }
}

}  // namespace
