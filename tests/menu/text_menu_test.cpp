/*
 * Checks how menus laid out by alignment words place their lines in the area and react to input
 * and time. TextMenu wraps item text in a one-menu script through loadItems, and reads hit boxes
 * through hit. The tests then compare boxes computed from the font's text widths, or measure drawn
 * colours with boxOf and pixel. Layout is checked for left, center, right and horizontal menus,
 * and setArea is checked for a new layout or a forced one. Slide drags, toggle marks, text toggle
 * widths and the hover glow's rise and fall over draw time are covered too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using namespace menu_test;
using menu::EdgeBox;

const std::string kHeader = "BQ_MENU_SYSTEM { resources\\gfx\\buttons.jpg\r\n";

// The menu font: lines 16 high, half a line 8.
class TextMenu : public MenuTest {
protected:
    std::unique_ptr<MenuSystem> loadItems(const std::string& alignment, const std::string& items) {
        // Puts the alignment word and items into menu A. Every caller expects the script to load
        // without a fatal message.
        auto menus = load(kHeader + "A { " + alignment + " " + items + " } }");
        EXPECT_TRUE(fatalMessages().empty());
        return menus;
    }
    const EdgeBox& hit(MenuSystem& menus, int item) { return menus.currentMenu().items[item].hitRect; }
};

const std::string kThreeOptions = "option \"Play\" option \"Quit\" option \"Options\"";

TEST_F(TextMenu, LinesStackAroundTheAreaCentre) {
    const int widths[] = {font_.textWidth("Play"), font_.textWidth("Quit"), font_.textWidth("Options")};
    struct Case {
        const char* alignment;
        int x0[3];
    };
    // In a 640-wide area, left lines start at x 5, right lines end at x 635, and centred lines sit
    // around x 320 with the half width truncated.
    const Case cases[] = {
        {"left", {5, 5, 5}},
        {"center", {320 - widths[0] / 2, 320 - widths[1] / 2, 320 - widths[2] / 2}},
        {"right", {635 - widths[0], 635 - widths[1], 635 - widths[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto menus = loadItems(c.alignment, kThreeOptions);
        // Three lines: the first one line above the centre.
        EXPECT_EQ(menus->currentMenu().anchorY, 224);
        for (int i = 0; i < 3; ++i) {
            // The first line is centred at 224, one 16-pixel line above the area centre 240, so it
            // spans rows 216..232. Each later line moves down 16.
            EXPECT_EQ(hit(*menus, i), (EdgeBox{c.x0[i], 216 + 16 * i, c.x0[i] + widths[i], 232 + 16 * i}));
        }
    }
}

TEST_F(TextMenu, HorizontalMenuSharesTheWidthBetweenEqualGaps) {
    auto menus = loadItems("horizontal", kThreeOptions);
    const int total = font_.textWidth("Play") + font_.textWidth("Quit") + font_.textWidth("Options");
    const int gap = menus->currentMenu().spacing;
    // The width left over by the three labels is split into three equal gaps, with integer
    // division. One gap separates each pair of items, and the rest forms the two margins, which
    // may differ by up to 2 from rounding.
    EXPECT_EQ(gap, (640 - total) / 3);
    for (int i = 0; i < 3; ++i) {
        // A horizontal menu puts every item on the row centred at 240, rows 232..248.
        EXPECT_EQ(hit(*menus, i).y0, 232);
        EXPECT_EQ(hit(*menus, i).y1, 248);
    }
    EXPECT_EQ(hit(*menus, 1).x0 - hit(*menus, 0).x1, gap);
    EXPECT_EQ(hit(*menus, 2).x0 - hit(*menus, 1).x1, gap);
    const int leftMargin = hit(*menus, 0).x0;
    const int rightMargin = 640 - hit(*menus, 2).x1;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 2);
}

TEST_F(TextMenu, NewAreaLaysTheMenusOutAgain) {
    auto menus = loadItems("center", "option \"Play\" option \"Quit\"");
    menus->setArea(100, 50, 200, 100, false);
    const int w = font_.textWidth("Play");
    EXPECT_EQ(hit(*menus, 0), (EdgeBox{200 - w / 2, 84 - 8, 200 - w / 2 + w, 84 + 8}));
    menus->currentMenu().items[0].hitRect = EdgeBox{};
    // An unchanged area with the last argument false keeps the old boxes, which the cleared hit
    // box shows. Passing true lays the menu out again anyway.
    menus->setArea(100, 50, 200, 100, false);
    EXPECT_EQ(hit(*menus, 0), EdgeBox{}) << "same area, no new layout";
    menus->setArea(100, 50, 200, 100, true);
    EXPECT_EQ(hit(*menus, 0).x0, 200 - w / 2);
}

TEST_F(TextMenu, PictureMenusKeepTheirPlaceWhenTheAreaChanges) {
    auto menus = loadGame();
    menus->setArea(10, 10, 100, 100, true);
    // The picture menu keeps the hit box written in the game script even after the area changes.
    EXPECT_EQ(hit(*menus, 0), (EdgeBox{36, 294, 197, 372}));
}

TEST_F(TextMenu, SlideTrackHangsUnderItsLabelAndTheBlockStaysCentred) {
    lendPicture("TESTS\\TRACK.GIF", solidGif(100, 10, 0x2040A0));
    lendPicture("TESTS\\KNOB.GIF", solidGif(24, 24, 0xE0C000));
    auto menus = loadItems("left",
                           "option \"Play\" slide \"Volume\" \"tests\\track.gif\" \"-1\" \"tests\\knob.gif\" "
                           "\"-1\" option \"Quit\"");
    // Without the track the lines would sit at 224, 240, 256; the track adds 10 + 8 below
    // "Volume" and the whole block moves up by half of that.
    const menu::Menu& m = menus->currentMenu();
    EXPECT_EQ(m.anchorY, 215);
    EXPECT_EQ(m.items[0].hitRect, (EdgeBox{5, 207, 5 + font_.textWidth("Play"), 223}));
    EXPECT_EQ(m.items[1].hitRect, (EdgeBox{5, 223, 5 + font_.textWidth("Volume"), 239}));
    EXPECT_EQ(m.items[1].dragRect, (EdgeBox{5, 243, 105, 253}));
    EXPECT_EQ(m.items[2].hitRect, (EdgeBox{5, 257, 5 + font_.textWidth("Quit"), 273}));

    // The value is measured along the track, and the knob is centred on that point.
    frame(*menus, 30, 248, Button::Press);
    // Pressing on the track at (30, 248) and moving to x 55 while held gives (55 - 5) / 100 of the
    // track, which is 50. The pointer's y of 300 lies off the track, and the drag still follows
    // it.
    EXPECT_EQ(frame(*menus, 55, 300, Button::Hold), 0);
    EXPECT_EQ(menus->sliderValue("Volume"), 50.0f);
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // The 24 x 24 knob is centred on (55, 248): columns 43..66 and rows 236..259. The track fills
    // its drag box, columns 5..104 and rows 243..252.
    EXPECT_EQ(boxOf(0xFFE0C000u), (std::vector<int>{43, 236, 66, 259}));
    EXPECT_EQ(boxOf(0xFF2040A0u), (std::vector<int>{5, 243, 104, 252}));
    // Labels sit on their lines.
    EXPECT_EQ(pixel(6, 207), kTextColour);
    EXPECT_EQ(pixel(6, 257), kTextColour);
}

TEST_F(TextMenu, ToggleShowsTheMarkOfItsStateBesideItsLabel) {
    lendPicture("TESTS\\MARK.GIF", solidGif(10, 10, 0x10F010));
    lendPicture("TESTS\\NOMARK.GIF", solidGif(12, 12, 0xF01010));
    auto menus = loadItems("left", "toggle \"Sound\" \"tests\\mark.gif\" \"-1\" \"tests\\nomark.gif\" \"-1\"");
    const int w = font_.textWidth("Sound");
    // The hit box includes a 5-pixel gap and the width of the wider of the two marks, 12, so it
    // does not change when the state flips.
    EXPECT_EQ(hit(*menus, 0), (EdgeBox{5, 232, 5 + w + 12 + 5, 248})) << "room for the wider mark";
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // Marks start 5 pixels after the label and are centred on the line's row 240: the 10-pixel
    // mark fills rows 235..244, and the 12-pixel one rows 234..245.
    EXPECT_EQ(boxOf(0xFF10F010u), (std::vector<int>{5 + w + 5, 235, 5 + w + 14, 244}));
    // A click on the label returns 1 and moves the toggle to state 1, which swaps the mark
    // picture.
    EXPECT_EQ(click(*menus, 8, 240), 1);
    EXPECT_EQ(menus->toggleState("Sound"), 1);
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    EXPECT_EQ(boxOf(0xFF10F010u)[0], -1);
    EXPECT_EQ(boxOf(0xFFF01010u), (std::vector<int>{5 + w + 5, 234, 5 + w + 16, 245}));
}

TEST_F(TextMenu, TextToggleClickChangesItsLabelAndItsWidth) {
    auto menus = loadItems("center", "texttoggle \"mode\" \"On\" \"Always off\"");
    EXPECT_EQ(hit(*menus, 0).width(), font_.textWidth("On"));
    EXPECT_EQ(click(*menus, 320, 240), 1);
    EXPECT_EQ(menus->toggleState("mode"), 1);
    // After the click the hit box is measured from the new label and centred again on x 320.
    EXPECT_EQ(hit(*menus, 0).width(), font_.textWidth("Always off"));
    EXPECT_EQ(hit(*menus, 0).x0, 320 - font_.textWidth("Always off") / 2);
}

TEST_F(TextMenu, HoverGlowRisesAndFadesOverTheLabel) {
    auto menus = loadItems("left", "option \"Play\" option \"Quit\"");
    const menu::MenuItem& play = menus->currentMenu().items[0];
    // "Play" fills rows 216..231, "Quit" rows 232..247.
    menus->updateHover(8, 224, {});
    clearFrame();
    menus->draw(0.1f, surface_, {}, 1.0f);
    // Hovering over Play raises its glow to 0.5 after a 0.1-second draw. Only the hovered label is
    // brightened; Quit's pixel stays plain.
    EXPECT_EQ(play.glowLevel, 0.5f);
    EXPECT_NE(pixel(6, 220), kTextColour) << "the glow brightens the label";
    EXPECT_EQ(pixel(6, 236), kTextColour);

    menus->updateHover(600, 10, {});
    clearFrame();
    menus->draw(0.25f, surface_, {}, 1.0f);
    // With the pointer gone, the glow falls 0.25 over a 0.25-second draw. It then stops at 0 on
    // the next draw, which also sets its speed to 0 and restores the plain text colour.
    EXPECT_FLOAT_EQ(play.glowLevel, 0.25f);
    EXPECT_NE(pixel(6, 220), kTextColour);
    clearFrame();
    menus->draw(0.5f, surface_, {}, 1.0f);
    EXPECT_EQ(play.glowLevel, 0.0f);
    EXPECT_EQ(play.glowSpeed, 0.0f);
    EXPECT_EQ(pixel(6, 220), kTextColour);
}

}  // namespace
