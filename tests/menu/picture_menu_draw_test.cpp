/*
 * Checks how picture (xylocation) menus draw each kind of item. Each test compares the frame a
 * menu draws with a frame painted by hand through expectDrawnAs, or measures where a colour landed
 * with boxOf. Tests load either the full game script through loadGame or a one-menu script built
 * from kHeader, and often set item fields such as state, enabled, hovered and pressed directly
 * before drawing. Parameterised tables cover the toggle marks and the six sheet regions of a text
 * toggle. Single tests cover the slide knob, the progress bar fill, plain text placement and
 * alignment, the panel origin and the opacity passed to draw.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"

namespace {

using namespace menu_test;

// Script opening shared by the one-menu tests: the header word and the button sheet path. Each
// test appends a menu and the closing brace of the system.
const std::string kHeader = "BQ_MENU_SYSTEM { resources\\gfx\\buttons.jpg\r\n";

TEST_F(MenuTest, MenuItemShowsItsHoverRegionAndNothingWhenPressedWithoutOne) {
    auto menus = loadGame();
    const gfx::Sprite& sheet = menus->buttonSheet;
    // (200, 440) lies inside the Options item's hit box (146, 414)-(320, 460), so that item is
    // hovered and its hover region (1, 1, 178 x 51) is blitted at its position (146, 415).
    menus->updateHover(200, 440, {});
    expectDrawnAs(*menus, [&](gfx::Surface& s) { s.blitRegionAlphaFaded(&sheet, 146, 415, 1, 1, 178, 51, 1.0f); });

    const Origin panel{30, -20};
    // The pointer is given in screen terms, so adding the panel origin keeps it on the same item.
    // The expected blit moves by that origin to (176, 395) and takes the 0.5 opacity passed to the
    // draw.
    menus->updateHover(200 + 30, 440 - 20, panel);
    expectDrawnAs(
        *menus, [&](gfx::Surface& s) { s.blitRegionAlphaFaded(&sheet, 176, 395, 1, 1, 178, 51, 0.5f); }, panel, 0.5f);

    // Once pressed, an item with no pressed region draws nothing at all; the hover region is not
    // used as a fallback.
    menus->update(200 + 30, 440 - 20, panel, false, false, true, 0.02f);
    expectDrawnAs(
        *menus, [](gfx::Surface&) {}, panel);
}

TEST_F(MenuTest, OptionWithoutRegionsDrawsNothingWhenHovered) {
    auto menus = loadGame();
    menus->updateHover(100, 330, {});
    // The first main-menu item has no hover region, so even when hovered it adds nothing to the
    // frame.
    ASSERT_TRUE(menus->currentMenu().items[0].hovered);
    expectDrawnAs(*menus, [](gfx::Surface&) {});
}

TEST_F(MenuTest, OpacityZeroDrawsNothing) {
    auto menus = loadGame();
    menus->selectMenu("OPTIONS");
    expectDrawnAs(
        *menus, [](gfx::Surface&) {}, {}, 0.0f);
    // The draw hands its opacity on to the font, so text drawn by the menu is faded by the same
    // amount.
    EXPECT_EQ(font_.opacity(), 0.0f);
}

// One row of the toggle table: the state and flags set on the item, and which of the three blits
// the frame must then hold.
struct ToggleCase {
    const char* name;
    int state;
    bool enabled;
    bool hovered;
    bool showsCheck, showsCross, showsHover;
};

class ToggleDrawing : public MenuTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleDrawing, ShowsTheMarkOfItsState) {
    // The fields are the check picture and its alpha picture, the cross picture and its alpha
    // picture, the position (60, 263), the hover region (0, 55, 20 x 20) and the hit box (62,
    // 256)-(91, 305).
    auto menus = load(kHeader +
                      "M { xylocation center toggle \"t\" \"resources\\gfx\\check.gif\" \"resources\\gfx\\checka.gif\" "
                      "\"resources\\gfx\\x.jpg\" \"resources\\gfx\\xa.gif\" \"60\" \"263\" \"0\" \"55\" \"20\" \"20\" "
                      "\"62\" \"256\" \"91\" \"305\" } }");
    ASSERT_TRUE(fatalMessages().empty());
    menu::MenuItem& toggle = menus->currentMenu().items[0];
    toggle.state = GetParam().state;
    toggle.enabled = GetParam().enabled;
    toggle.hovered = GetParam().hovered;
    // Centre of (62, 256)-(91, 305) is (76, 280).
    expectDrawnAs(*menus, [&](gfx::Surface& s) {
        if (GetParam().showsHover) s.blitRegionAlphaFaded(&menus->buttonSheet, 60, 263, 0, 55, 20, 20, 1.0f);
        // The check picture is 26 pixels wide, as the parser test shows, so it is offset by 13.
        // The cross is centred using its own size, whatever that turns out to be.
        if (GetParam().showsCheck) s.blitAlphaFaded(&toggle.picture, 76 - 13, 280 - 13, 1.0f);
        if (GetParam().showsCross)
            s.blitAlphaFaded(&toggle.secondPicture, 76 - toggle.secondPicture.width / 2,
                             280 - toggle.secondPicture.height / 2, 1.0f);
    });
}

// In the expected results, an enabled toggle shows the check only in state 0 and shows nothing in
// state 1. The hover region appears only when the toggle is enabled and hovered. A disabled toggle
// shows the cross in either state and never shows the hover region.
INSTANTIATE_TEST_SUITE_P(Toggle, ToggleDrawing,
                         ::testing::Values(ToggleCase{"On", 0, true, false, true, false, false},
                                           ToggleCase{"Off", 1, true, false, false, false, false},
                                           ToggleCase{"OnHovered", 0, true, true, true, false, true},
                                           ToggleCase{"OffHovered", 1, true, true, false, false, true},
                                           ToggleCase{"Disabled", 0, false, true, false, true, false},
                                           ToggleCase{"DisabledOff", 1, false, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextToggleCase {
    const char* name;
    int state;
    bool hovered, pressed;
    int regionX;  // each region of the script sits at its own x on the sheet
};

class TextToggleDrawing : public MenuTest, public ::testing::WithParamInterface<TextToggleCase> {};

TEST_P(TextToggleDrawing, PicksTheRegionOfItsStateAndPointer) {
    // normal, normalOn, hover, pressed, hoverOn, pressedOn at sheet x 0, 10, 20, 30, 40, 50.
    auto menus = load(kHeader +
                      "M { xylocation center texttoggle \"mode\" \"Easy\" \"Hard\" \"300\" \"200\" "
                      "\"0\" \"60\" \"8\" \"8\"  \"10\" \"60\" \"8\" \"8\"  \"20\" \"60\" \"8\" \"8\"  "
                      "\"30\" \"60\" \"8\" \"8\"  \"40\" \"60\" \"8\" \"8\"  \"50\" \"60\" \"8\" \"8\"  "
                      "\"300\" \"200\" \"320\" \"220\" } }");
    ASSERT_TRUE(fatalMessages().empty());
    menu::MenuItem& item = menus->currentMenu().items[0];
    item.state = GetParam().state;
    item.hovered = GetParam().hovered;
    item.pressed = GetParam().pressed;
    expectDrawnAs(*menus, [&](gfx::Surface& s) {
        // Every region is drawn at the item position (300, 200); only the source x on the sheet
        // changes with the case.
        s.blitRegionAlphaFaded(&menus->buttonSheet, 300, 200, GetParam().regionX, 60, 8, 8, 1.0f);
    });
    // A disabled text toggle draws nothing, whatever its state or pointer flags.
    item.enabled = false;
    expectDrawnAs(*menus, [](gfx::Surface&) {});
}

// Pressed takes precedence over hover: the Pressed case sets both flags and still gets x 30.
// PressedOn gets x 50 with pressed alone, so hover is not required for the pressed regions.
INSTANTIATE_TEST_SUITE_P(
    TextToggle, TextToggleDrawing,
    ::testing::Values(TextToggleCase{"Normal", 0, false, false, 0}, TextToggleCase{"NormalOn", 1, false, false, 10},
                      TextToggleCase{"Hover", 0, true, false, 20}, TextToggleCase{"Pressed", 0, true, true, 30},
                      TextToggleCase{"HoverOn", 1, true, false, 40}, TextToggleCase{"PressedOn", 1, false, true, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SlideKnobMovesAlongTheTrackWithItsValue) {
    auto menus = loadGame();
    menus->selectMenu("OPTIONS");
    // Only the Music slide: every other item out of the way.
    menu::Menu& options = menus->currentMenu();
    options.itemCount = 1;
    const gfx::Sprite& knob = options.items[0].knobPicture;
    // Track 122..232 (centre 177), knob 24 x 24: x = 177 - 55 - 12 + value * 110 / 100, y = 92 - 12 + 4.
    struct Position {
        float value;
        int x;
    };
    // A fraction of a pixel is dropped. For a value of 33: 177 - 55 - 12 = 110, and 33 * 110 / 100
    // = 36.3, giving x 146. A value of 50 gives 110 + 55 = 165, and 100 gives 220.
    for (const Position p : {Position{0.0f, 110}, Position{50.0f, 165}, Position{100.0f, 220}, Position{33.0f, 146}}) {
        SCOPED_TRACE(p.value);
        menus->setSliderValue("OPTIONS", "Music", p.value);
        expectDrawnAs(*menus, [&](gfx::Surface& s) { s.blitAlphaFaded(&knob, p.x, 84, 1.0f); });
    }
}

TEST_F(MenuTest, ProgressBarFillsFromTheLeftWithItsValue) {
    // Both pictures are flat 200 x 10 fills in two distinct colours, lent under the names the
    // script uses, so boxOf can tell the fill from the bar.
    lendPicture("TESTS\\FILL.GIF", solidGif(200, 10, 0x3060F0));
    lendPicture("TESTS\\BAR.GIF", solidGif(200, 10, 0x802020));
    auto menus = load(kHeader +
                      "M { xylocation center progressbar \"load\" \"300\" \"100\" \"tests\\fill.gif\" \"-1\" "
                      "\"tests\\bar.gif\" \"-1\" } }");
    ASSERT_TRUE(fatalMessages().empty());
    menus->setSliderValue("M", "load", 50.0f);
    // The frame is cleared before each draw so that boxOf only measures what this draw painted.
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // At 50 the fill covers half of the 200-pixel width, columns 300..399. The bar shows only on
    // the remaining columns, 400..499, and both span rows 100..109.
    EXPECT_EQ(boxOf(0xFF3060F0u), (std::vector<int>{300, 100, 399, 109}));
    EXPECT_EQ(boxOf(0xFF802020u), (std::vector<int>{400, 100, 499, 109}));
    menus->setSliderValue("M", "load", 0.0f);
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // At 0 no fill pixel is drawn at all, and boxOf reports a missing colour with -1.
    EXPECT_EQ(boxOf(0xFF3060F0u)[0], -1);
}

TEST_F(MenuTest, PlainTextIsCentredInItsAreaWhileEnabled) {
    auto menus = loadGame();
    menus->selectMenu("NEWGAME");
    menus->currentMenu().itemCount = 1;  // "NEW GAME" in (70, 4)-(369, 58): centre (219, 31)
    const Origin panel{100, 200};
    clearFrame();
    menus->draw(0.0f, surface_, panel, 1.0f);
    // With the panel at (100, 200), the area centre (219, 31) moves to (319, 231). The text then
    // spans rows 231 - 8 to 231 + 7, a 16-row line.
    const int width = font_.textWidth("NEW GAME");
    const int left = int(319 - width / 2.0f);  // the pen starts at a fraction
    // The last glyph's spacing is not painted.
    EXPECT_EQ(boxOf(kTextColour), (std::vector<int>{left, 231 - 8, left + width - 2, 231 + 7}));
    // Disabling plain text removes it from the frame entirely.
    menus->disableItem("NEWGAME", "NEW GAME");
    expectDrawnAs(
        *menus, [](gfx::Surface&) {}, panel);
}

}  // namespace

namespace {

using namespace menu_test;

// Picture menus under other alignment words: text keeps to that edge of its area, pictures stay
// centred on it.
TEST_F(MenuTest, PlainTextFollowsTheSecondAlignmentWord) {
    const int width = font_.textWidth("Hi");
    struct Case {
        const char* word;
        int left;
    };
    // For the area x 100..300: left starts the text at 100, right ends it at 300, and center
    // starts it at 200 minus half the width, truncated by int. The area's rows 50..70 centre on
    // 60, so the 16-row line fills rows 52..67.
    for (const Case c : {Case{"left", 100}, Case{"right", 300 - width}, Case{"center", int(200 - width / 2.0f)}}) {
        SCOPED_TRACE(c.word);
        auto menus = load(std::string("BQ_MENU_SYSTEM { resources\\gfx\\buttons.jpg A { xylocation ") + c.word +
                          " plaintext \"Hi\" \"100\" \"50\" \"300\" \"70\" } }");
        ASSERT_TRUE(fatalMessages().empty());
        clearFrame();
        menus->draw(0.0f, surface_, {}, 1.0f);
        EXPECT_EQ(boxOf(kTextColour), (std::vector<int>{c.left, 52, c.left + width - 2, 67}));
    }
}

}  // namespace
