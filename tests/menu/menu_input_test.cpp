/*
 * Drives the game's own menu script through MenuSystem one pointer frame at a time and checks
 * navigation, clicks, sliders, toggles, hover glow and lookups by name. Each test loads a fresh
 * copy in SetUp, so selections and values start from the script's defaults. The tests expect
 * update to return 1 from a release that opens a menu, activates an option or flips a toggle, and
 * 0 from presses, slider frames and misses. wasActivated reports an item's activation and clears
 * it.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using namespace menu_test;

// Points inside the game's items (picture menus, no panel).
constexpr int kOptionsX = 200, kOptionsY = 440;
// Points inside Arcade on MAIN and inside the hints toggle on OPTIONS; kMusicY is a row through
// the Music slider.
constexpr int kArcadeX = 100, kArcadeY = 330;
constexpr int kHintsX = 75, kHintsY = 280;
constexpr int kMusicY = 92;

class GameMenus : public MenuTest {
protected:
    void SetUp() override { menus = loadGame(); }
    std::unique_ptr<MenuSystem> menus;
};

// The press alone returns 0 and only marks items[4] pressed. The release switches to OPTIONS,
// reports no activation for the menu item itself, and leaves no item of the new menu pressed.
TEST_F(GameMenus, ReleaseOverAMenuItemOpensItsMenu) {
    EXPECT_EQ(frame(*menus, kOptionsX, kOptionsY, Button::Press), 0);
    EXPECT_TRUE(menus->currentMenu().items[4].pressed);
    EXPECT_EQ(frame(*menus, kOptionsX, kOptionsY, Button::Release), 1);
    EXPECT_TRUE(menus->isCurrentMenu("OPTIONS"));
    EXPECT_FALSE(menus->wasActivated("Options"));
    for (int i = 0; i < menus->currentMenu().itemCount; ++i) EXPECT_FALSE(menus->currentMenu().items[i].pressed);
}

// Reading an activation consumes it, so the second wasActivated call for Arcade is false.
TEST_F(GameMenus, ClickOnAnOptionActivatesItOnce) {
    EXPECT_EQ(click(*menus, kArcadeX, kArcadeY), 1);
    EXPECT_TRUE(menus->isCurrentMenu("MAIN"));
    EXPECT_TRUE(menus->wasActivated("Arcade"));
    EXPECT_FALSE(menus->wasActivated("Arcade"));
    EXPECT_FALSE(menus->wasActivated("World"));
    // The next frame without a release forgets an unread click too.
    EXPECT_EQ(click(*menus, kArcadeX, kArcadeY), 1);
    EXPECT_EQ(frame(*menus, kArcadeX, kArcadeY, Button::Up), 0);
    EXPECT_FALSE(menus->wasActivated("Arcade"));
}

// The release must land over the item that was pressed; releasing at (5,5) yields 0 and no
// activation.
TEST_F(GameMenus, PressThenReleaseElsewhereIsNoClick) {
    frame(*menus, kArcadeX, kArcadeY, Button::Press);
    frame(*menus, kArcadeX, kArcadeY, Button::Hold);
    EXPECT_EQ(frame(*menus, 5, 5, Button::Release), 0);
    EXPECT_FALSE(menus->wasActivated("Arcade"));
}

TEST_F(GameMenus, PointOnAnEdgeOfTheActiveAreaIsOutside) {
    // Arcade's active area is (36, 294)-(197, 372).
    struct Point {
        int x, y;
        bool inside;
    };
    // The edges themselves are excluded: x 36 and 197 and y 294 and 372 miss, while 37..196 and
    // 295..371 hit, and the hover flag agrees with each click.
    const Point points[] = {{36, 330, false}, {197, 330, false}, {100, 294, false}, {100, 372, false},
                            {37, 295, true},  {196, 371, true},  {35, 330, false},  {100, 373, false}};
    for (const Point& p : points) {
        SCOPED_TRACE(::testing::Message() << "(" << p.x << ", " << p.y << ")");
        EXPECT_EQ(click(*menus, p.x, p.y), p.inside ? 1 : 0);
        EXPECT_EQ(menus->wasActivated("Arcade"), p.inside);
        EXPECT_EQ(menus->currentMenu().items[0].hovered, p.inside);
    }
}

// Once the knob is grabbed only x matters: holds at y 10, far from the slider row, still move it.
TEST_F(GameMenus, MusicKnobFollowsTheDragWithinItsTrack) {
    menus->selectMenu("OPTIONS");
    EXPECT_EQ(frame(*menus, 240, kMusicY, Button::Press), 0);  // inside the knob area, right of the track
    struct Step {
        int x;
        float value;
    };
    // The values fit a scale with 0 at x 122 and below and 100 at x 232 and above, at 1.1 pixels
    // per unit: x 177 gives 55 / 1.1 = 50 and x 133 gives 11 / 1.1 = 10.
    const Step steps[] = {{177, 50.0f}, {300, 100.0f}, {232, 100.0f}, {50, 0.0f}, {122, 0.0f}, {133, 10.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        EXPECT_EQ(frame(*menus, s.x, 10, Button::Hold), 0);
        EXPECT_EQ(menus->sliderValue("Music"), s.value);
    }
    // Dragging Music leaves the other slider at its starting 100.
    EXPECT_EQ(menus->sliderValue("Sfx"), 100.0f);
    frame(*menus, 177, 10, Button::Release);
    EXPECT_FALSE(menus->currentMenu().items[0].grabbed);
    // The release ends the grab, so moving to x 140 with the button up keeps the value at 10.
    EXPECT_EQ(frame(*menus, 140, 10, Button::Up), 0);
    EXPECT_EQ(menus->sliderValue("Music"), 10.0f) << "no drag once the button is up";
}

// A click without a drag, inside the track or on the knob's overhang past its ends.
TEST_F(GameMenus, AClickOnTheTrackPutsTheKnobThere) {
    menus->selectMenu("OPTIONS");
    struct Step {
        int x;
        float value;
    };
    // x 115 and x 236 lie beyond the 0 and 100 points and clamp to them.
    const Step steps[] = {{177, 50.0f}, {133, 10.0f}, {115, 0.0f}, {236, 100.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        EXPECT_EQ(click(*menus, s.x, kMusicY), 0);
        EXPECT_EQ(menus->sliderValue("Music"), s.value);
    }
    // Pressed and released in one frame, as a quick click arrives.
    frame(*menus, 155, kMusicY, Button::Release);
    // x 155 gives (155 - 122) / 1.1 = 30, the same scale as dragging.
    EXPECT_EQ(menus->sliderValue("Music"), 30.0f);
    EXPECT_EQ(menus->sliderValue("Sfx"), 100.0f);
}

// A press on another row followed by a release on the track does not move the knob, which stays at
// 100.
TEST_F(GameMenus, AReleaseOnTheTrackAfterAPressElsewhereMovesNothing) {
    menus->selectMenu("OPTIONS");
    frame(*menus, 100, kMusicY + 40, Button::Press);
    frame(*menus, 150, kMusicY, Button::Hold);
    frame(*menus, 150, kMusicY, Button::Release);
    EXPECT_EQ(menus->sliderValue("Music"), 100.0f);
}

// Without a grab, holding across the track does nothing and grabbed stays false.
TEST_F(GameMenus, PressStartingOutsideTheKnobAreaDoesNotGrab) {
    menus->selectMenu("OPTIONS");
    frame(*menus, 100, kMusicY, Button::Press);  // knob area starts at x 110
    frame(*menus, 177, kMusicY, Button::Hold);
    frame(*menus, 150, kMusicY, Button::Hold);
    EXPECT_EQ(menus->sliderValue("Music"), 100.0f);
    EXPECT_FALSE(menus->currentMenu().items[0].grabbed);
}

// Pointer positions include the panel origin, so adding the origin to the unshifted press and hold
// reproduces the 50 from the plain drag.
TEST_F(GameMenus, SlidersAreDraggedInPanelCoordinates) {
    menus->selectMenu("OPTIONS");
    const Origin panel{100, 40};
    frame(*menus, 240 + panel.x, kMusicY + panel.y, Button::Press, panel);
    frame(*menus, 177 + panel.x, 0, Button::Hold, panel);
    EXPECT_EQ(menus->sliderValue("OPTIONS", "Music"), 50.0f);
}

// A disabled toggle ignores the click entirely: it returns 0, does not flip, reports no activation
// and shows no hover. Enabling it again restores the normal flip.
TEST_F(GameMenus, ToggleFlipsOnEachClickUnlessDisabled) {
    menus->selectMenu("OPTIONS");
    EXPECT_EQ(menus->toggleState("hints"), 0);
    EXPECT_EQ(click(*menus, kHintsX, kHintsY), 1);
    EXPECT_EQ(menus->toggleState("hints"), 1);
    EXPECT_TRUE(menus->wasActivated("hints"));
    EXPECT_EQ(click(*menus, kHintsX, kHintsY), 1);
    EXPECT_EQ(menus->toggleState("hints"), 0);

    menus->disableItem("OPTIONS", "hints");
    EXPECT_EQ(click(*menus, kHintsX, kHintsY), 0);
    EXPECT_EQ(menus->toggleState("hints"), 0);
    EXPECT_FALSE(menus->wasActivated("hints"));
    EXPECT_FALSE(menus->currentMenu().items[7].hovered);
    menus->enableItem("OPTIONS", "hints");
    EXPECT_EQ(click(*menus, kHintsX, kHintsY), 1);
    EXPECT_EQ(menus->toggleState("hints"), 1);
}

TEST_F(GameMenus, OverlappingItemsGiveTheClickToTheFirst) {
    // The unnamed toggle (y 215..265) comes before "bitChange" (y 176..225) in the script.
    menus->selectMenu("OPTIONS");
    // y 220 lies in the ranges of both items, and the one earlier in the script takes the click.
    click(*menus, 75, 220);
    EXPECT_EQ(menus->toggleState("-1"), 1);
    EXPECT_EQ(menus->toggleState("bitChange"), 0);
}

// With origin (50, -20), Arcade spans (86, 274)-(247, 352) with edges excluded. So (100, 330) and
// (87, 275) hit, and the unshifted (37, 295) misses.
TEST_F(GameMenus, PanelOriginMovesEveryItem) {
    const Origin panel{50, -20};
    EXPECT_EQ(click(*menus, kArcadeX, kArcadeY, panel), 1) << "still inside after the shift";
    EXPECT_EQ(click(*menus, 37 + 50, 295 - 20, panel), 1);
    EXPECT_EQ(click(*menus, 37, 295, panel), 0);
}

// arcade is a reference held across the calls, so the checks see updateHover change the same item
// in place.
TEST_F(GameMenus, HoverStartsAndFadesTheGlow) {
    menus->updateHover(kArcadeX, kArcadeY, {});
    const menu::MenuItem& arcade = menus->currentMenu().items[0];
    EXPECT_TRUE(arcade.hovered);
    EXPECT_EQ(arcade.glowSpeed, 5.0f);
    menus->updateHover(5, 5, {});
    EXPECT_FALSE(arcade.hovered);
    EXPECT_EQ(arcade.glowSpeed, -1.0f);
    EXPECT_EQ(menus->currentMenu().items[1].glowSpeed, 0.0f) << "never hovered, never glows";
}

// Menu names match case-sensitively, so "main" misses MAIN. A failed selectMenu returns -1 and
// keeps the current menu.
TEST_F(GameMenus, LookupsAndValuesByName) {
    EXPECT_EQ(menus->findMenu("HIGHSCORES"), 3);
    EXPECT_EQ(menus->findMenu("main"), -1);
    EXPECT_EQ(menus->findItem("Exit"), 5);
    EXPECT_EQ(menus->findItem("Music"), -1) << "items are looked up in the current menu";
    EXPECT_EQ(menus->selectMenu("NOWHERE"), -1);
    EXPECT_TRUE(menus->isCurrentMenu("MAIN"));

    // The one-name form looks only in the current menu, so Music on MAIN gives -1; items that are
    // not sliders also give -1.
    EXPECT_EQ(menus->sliderValue("Music"), -1.0f);
    EXPECT_EQ(menus->sliderValue("OPTIONS", "Music"), 100.0f);
    EXPECT_EQ(menus->sliderValue("OPTIONS", "hints"), -1.0f);
    // Values are truncated and clamped: 42.9 is stored as 42 and 250 as 100, and an unknown name
    // is ignored.
    menus->setSliderValue("OPTIONS", "Sfx", 42.9f);
    EXPECT_EQ(menus->sliderValue("OPTIONS", "Sfx"), 42.0f);
    menus->setSliderValue("OPTIONS", "Sfx", 250.0f);
    EXPECT_EQ(menus->sliderValue("OPTIONS", "Sfx"), 100.0f);
    menus->setSliderValue("OPTIONS", "Nothing", 3.0f);

    menus->setToggle("OPTIONS", "screenChange", false);
    // toggleState with a menu index reads that menu, here index 1 for OPTIONS; indices 9 and -1
    // are out of range and read 0.
    EXPECT_EQ(menus->toggleState(1, "screenChange"), 1);
    EXPECT_EQ(menus->toggleState("screenChange"), 0) << "not an item of the current menu";
    EXPECT_EQ(menus->toggleState(9, "screenChange"), 0);
    EXPECT_EQ(menus->toggleState(-1, "screenChange"), 0);
    EXPECT_EQ(menus->selectMenu("OPTIONS"), 1);
    // Any nonzero state is read back as 1.
    menus->setToggleState("bitChange", 7);
    EXPECT_EQ(menus->toggleState("bitChange"), 1);
    menus->setToggleState("Music", 1);
    EXPECT_EQ(menus->toggleState("Music"), 0) << "a slide has no toggle state";

    EXPECT_TRUE(menus->isCurrentMenu("OPTIONS"));
    EXPECT_FALSE(menus->wasActivated("NoSuchItem"));
    // An unknown menu name leaves the hints item enabled.
    menus->disableItem("NOWHERE", "hints");
    EXPECT_TRUE(menus->currentMenu().items[7].enabled);
}

// Chains MAIN to OPTIONS to HIGHSCORES and back through each menu's Done item, with every release
// returning 1.
TEST_F(GameMenus, MenusFollowEachOtherThroughTheirItems) {
    EXPECT_EQ(click(*menus, kOptionsX, kOptionsY), 1);
    EXPECT_EQ(click(*menus, 90, 320), 1);  // "High Scores"
    EXPECT_TRUE(menus->isCurrentMenu("HIGHSCORES"));
    EXPECT_EQ(click(*menus, 230, 390), 1);  // "Done"
    EXPECT_TRUE(menus->isCurrentMenu("OPTIONS"));
    EXPECT_EQ(click(*menus, 60, 390), 1);  // "Done"
    EXPECT_TRUE(menus->isCurrentMenu("MAIN"));
}

}  // namespace
