/*
 * Checks the menu system's list items on a small built-in script: a scrolling multiselect with
 * check marks, and a singleselect stepped by buttons. SetUp lends two solid GIFs for the check
 * mark and the scroll thumb, so their drawn pixels can be found by colour. loadList then loads the
 * script under a given list name and adds entries pic0.jpg, pic1.jpg and so on. Tests read state
 * through listSelection, listEntryChecked and the multiselect's value, which holds its first
 * visible row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using namespace menu_test;

// A picture menu with a multiselect (rows in (100, 100)-(300, 200), 18 pixels a row with the
// menu font: 5 rows; bar (300, 100)-(310, 200) with buttons above and below it), a
// singleselect and an option named "scrollup".
std::string listScript(const std::string& multiName) {
    // After the picture names and label, the quoted numbers give the row area, the scroll bar, an
    // up button at (300,80)-(310,100) and a down button at (300,200)-(310,220). The singleselect
    // has a text box at (400,100)-(500,130), with one button to its right and one to its left.
    // scrollup is clickable at (0,300)-(50,350).
    return "BQ_MENU_SYSTEM { resources\\gfx\\buttons.jpg\r\n"
           "L { xylocation center\r\n"
           "multiselect \"" +
           multiName +
           "\" \"tests\\check.gif\" \"-1\" \"tests\\thumb.gif\" \"-1\" \"Pictures\" "
           "\"100\" \"100\" \"300\" \"200\"  \"300\" \"100\" \"310\" \"200\"  \"300\" \"80\" \"310\" \"100\"  "
           "\"300\" \"200\" \"310\" \"220\"\r\n"
           "singleselect \"city\" \"Cities\" \"400\" \"100\" \"500\" \"130\"  \"500\" \"100\" \"520\" \"130\"  "
           "\"380\" \"100\" \"400\" \"130\"\r\n"
           "option \"scrollup\" \"0\" \"0\" \"-1\" \"-1\" \"-1\" \"-1\" \"-1\" \"-1\" \"-1\" \"-1\" \"0\" \"300\" "
           "\"50\" \"350\"\r\n"
           "} }";
}

// Drawn pixels come back with alpha 0xFF. SetUp therefore passes only the RGB part to solidGif,
// and the tests compare against these full constants.
constexpr uint32_t kCheckColour = 0xFF10E010u;
constexpr uint32_t kThumbColour = 0xFFE01010u;

class Lists : public MenuTest {
protected:
    void SetUp() override {
        lendPicture("TESTS\\CHECK.GIF", solidGif(10, 10, kCheckColour & 0xFFFFFF));
        lendPicture("TESTS\\THUMB.GIF", solidGif(10, 8, kThumbColour & 0xFFFFFF));
    }
    // Fails the test if loading raised a fatal message, then adds `entries` names ending in .jpg,
    // each of which must succeed.
    std::unique_ptr<MenuSystem> loadList(const std::string& name, int entries) {
        auto menus = load(listScript(name));
        EXPECT_TRUE(fatalMessages().empty());
        for (int i = 0; i < entries; ++i)
            EXPECT_TRUE(menus->addListEntry("L", name, "pic" + std::to_string(i) + ".jpg"));
        return menus;
    }
    static const menu::MenuItem& item(MenuSystem& menus, int i) { return menus.currentMenu().items[i]; }
};

// A fresh list starts scrolled to the top with no selection, reported as -1.
TEST_F(Lists, ParsedFieldsAndStartingValues) {
    auto menus = loadList("files", 0);
    EXPECT_EQ(item(*menus, 0).type, menu::ItemType::MultiSelect);
    EXPECT_STREQ(item(*menus, 0).listLabel, "Pictures");
    EXPECT_EQ(item(*menus, 0).scrollDownRect, (menu::EdgeBox{300, 200, 310, 220}));
    EXPECT_EQ(item(*menus, 0).value, 0);
    EXPECT_EQ(item(*menus, 1).type, menu::ItemType::SingleSelect);
    EXPECT_EQ(item(*menus, 1).value, 0);
    EXPECT_EQ(menus->listSelection("L", "files"), -1);
}

// Rows are 18 pixels tall from y 100: row 0 is 100..117, row 1 is 118..135, row 2 is 136..153 and
// row 4 is 172..189. A click at x 105 lands in the check column and toggles the check as well as
// selecting; a click at x 200 only selects.
TEST_F(Lists, RowClicksCheckOnTheBoxAndSelectElsewhere) {
    auto menus = loadList("files", 8);
    EXPECT_EQ(click(*menus, 105, 110), 1);  // row 0, on the check box
    EXPECT_TRUE(menus->listEntryChecked("L", "files", 0));
    EXPECT_EQ(menus->listSelection("L", "files"), 0);
    EXPECT_TRUE(menus->wasActivated("files"));

    click(*menus, 200, 128);  // row 1, beside the box
    EXPECT_FALSE(menus->listEntryChecked("L", "files", 1));
    EXPECT_EQ(menus->listSelection("L", "files"), 1);
    click(*menus, 200, 128);
    EXPECT_EQ(menus->listSelection("L", "files"), 1) << "selecting again keeps it";
    click(*menus, 105, 110);
    EXPECT_FALSE(menus->listEntryChecked("L", "files", 0));

    // Hidden entries take no row.
    menus->setListEntryPresent("L", "files", 2, false);
    // With entry 2 hidden, the rows show entries 0, 1, 3, 4 and 5, so row 2 selects 3 and row 4
    // selects 5.
    click(*menus, 200, 146);  // row 2
    EXPECT_EQ(menus->listSelection("L", "files"), 3);
    click(*menus, 200, 180);  // row 4 (entry 5)
    EXPECT_EQ(menus->listSelection("L", "files"), 5);
    // y 195 lies in the partial space below 189, which counts as no row, so the selection stays.
    click(*menus, 200, 195);  // under the last whole row
    EXPECT_EQ(menus->listSelection("L", "files"), 5);
}

// Unlike files, a list named backgrounds clears its selection when the same row is clicked again.
TEST_F(Lists, BackgroundListDeselectsOnASecondClick) {
    auto menus = loadList("backgrounds", 3);
    click(*menus, 200, 110);
    EXPECT_EQ(menus->listSelection("L", "backgrounds"), 0);
    click(*menus, 200, 110);
    EXPECT_EQ(menus->listSelection("L", "backgrounds"), -1);
}

// With 8 entries and 5 rows, the first visible row runs from 0 to 3. A frame with dt 0.1 on the
// down button steps once, but the release with dt 0.02 right after does not. Five more presses
// stop at 3, and five frames on the up button return to 0.
TEST_F(Lists, ScrollButtonsStepWithinTheEntriesAtMostEveryTenthOfASecond) {
    auto menus = loadList("files", 8);  // 8 present, 5 visible: first row 0..3
    const int downX = 305, downY = 210, upY = 90;
    frame(*menus, downX, downY, Button::Press, {}, 0.1f);
    frame(*menus, downX, downY, Button::Release, {}, 0.02f);
    EXPECT_EQ(item(*menus, 0).value, 1) << "the release came too soon for a second step";
    for (int i = 0; i < 5; ++i) frame(*menus, downX, downY, Button::Press, {}, 0.1f);
    EXPECT_EQ(item(*menus, 0).value, 3);
    for (int i = 0; i < 5; ++i) frame(*menus, downX, upY, Button::Release, {}, 0.1f);
    EXPECT_EQ(item(*menus, 0).value, 0);

    // The first visible row moves what a click selects.
    frame(*menus, downX, downY, Button::Press, {}, 0.1f);
    // After one step down, row 0 shows entry 1, so clicking it selects 1.
    click(*menus, 200, 110);
    EXPECT_EQ(menus->listSelection("L", "files"), 1);

    auto shortList = loadList("files", 4);
    // Four entries fit in five rows, so the down button leaves value at 0.
    frame(*shortList, downX, downY, Button::Press, {}, 0.1f);
    EXPECT_EQ(item(*shortList, 0).value, 0) << "nothing to scroll";
}

// After a press on the bar, the first row follows the pointer's y over the bar's span of 100..200.
// y 200 maps to the last first row, 3; y 150 maps to half of that, truncated to 1; positions past
// either end clamp to 0 or 3.
TEST_F(Lists, DraggingTheThumbScrollsInProportion) {
    auto menus = loadList("files", 8);
    frame(*menus, 305, 150, Button::Press);
    struct Step {
        int y, value;
    };
    for (const Step s : {Step{200, 3}, Step{100, 0}, Step{150, 1}, Step{500, 3}, Step{-40, 0}}) {
        SCOPED_TRACE(s.y);
        EXPECT_EQ(frame(*menus, 305, s.y, Button::Hold), 0);
        EXPECT_EQ(item(*menus, 0).value, s.value);
    }
}

// Entry 2 is checked and entry 1 is selected before drawing.
TEST_F(Lists, MultiselectDrawsThumbMarksAndTheSelectedFrame) {
    auto menus = loadList("files", 8);
    menus->setListEntryChecked("L", "files", 2, true);
    menus->setListSelection("L", "files", 1);
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // The 10x8 thumb sits at the top of the bar while the list is scrolled to 0.
    EXPECT_EQ(boxOf(kThumbColour), (std::vector<int>{300, 100, 309, 107}));
    // The 10-pixel check is centred in row 2's 18 pixels: 136 + (18 - 10) / 2 = 140.
    EXPECT_EQ(boxOf(kCheckColour), (std::vector<int>{100, 140, 109, 149})) << "row 2 at y 136..153";
    // Names without their extension, after the check column.
    const std::vector<int> text = boxOf(kTextColour);
    // Text starts at x 112, past the check column at 100..109, and ends by y 188, inside row 4.
    EXPECT_EQ(text[0], 112);
    EXPECT_EQ(text[1], 101);
    EXPECT_EQ(text[3], 188) << "five whole rows";
    EXPECT_EQ(pixel(112 + font_.textWidth("pic0"), 109), 0xFF000000u) << "no \".jpg\"";
    EXPECT_NE(pixel(150, 118), 0xFF000000u) << "frame round row 1";

    // Three steps reach the last first row, 3, moving the 8-pixel thumb to the bottom of the bar:
    // 200 - 8 = 192.
    frame(*menus, 305, 210, Button::Press, {}, 0.1f);
    frame(*menus, 305, 210, Button::Press, {}, 0.1f);
    frame(*menus, 305, 210, Button::Press, {}, 0.1f);
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    EXPECT_EQ(boxOf(kThumbColour), (std::vector<int>{300, 192, 309, 199})) << "at the bottom of the bar";
}

// With entry 2 hidden, next steps through 0, 1 and 3 and wraps to 0; previous wraps from 0 to 3
// and then goes to 1. Clicks on these buttons return 0.
TEST_F(Lists, SingleselectStepsThroughPresentEntriesAndWraps) {
    auto menus = loadList("files", 0);
    for (const char* city : {"paris_fr", "rome_it", "oslo_no", "lima_pe"})
        ASSERT_TRUE(menus->addListEntry("L", "city", city));
    menus->setListEntryPresent("L", "city", 2, false);
    const int next = 510, previous = 390, y = 115;
    struct Step {
        int x, selected;
    };
    for (const Step s :
         {Step{next, 0}, Step{next, 1}, Step{next, 3}, Step{next, 0}, Step{previous, 3}, Step{previous, 1}}) {
        EXPECT_EQ(click(*menus, s.x, y), 0);
        EXPECT_EQ(menus->listSelection("L", "city"), s.selected);
    }
    clearFrame();
    menus->draw(0.0f, surface_, {}, 1.0f);
    // Only "rome", the part of rome_it before the underscore, is drawn, centred on x 450, the
    // middle of the 400..500 text box. The expected box runs from that left edge to left + width -
    // 2, and from y 107 to 122.
    const int width = font_.textWidth("rome");
    const int left = int(450 - width / 2.0f);
    EXPECT_EQ(boxOf(kTextColour), (std::vector<int>{left, 115 - 8, left + width - 2, 115 + 7}));
}

// An option named scrollup reports its activation even though its click returns 0.
TEST_F(Lists, OptionsNamedForScrollingClickWithoutCounting) {
    auto menus = loadList("files", 0);
    EXPECT_EQ(click(*menus, 20, 320), 0);
    EXPECT_TRUE(menus->wasActivated("scrollup"));
}

// At most kMaxListEntries entries fit. Names must be shorter than 64 characters, and adding to a
// non-list item or an unknown item fails. Selecting index 5000 leaves the selection at -1, and
// clearList empties the table so that adding works again.
TEST_F(Lists, EntryTableIsBounded) {
    auto menus = loadList("files", 0);
    for (int i = 0; i < menu::kMaxListEntries; ++i) ASSERT_TRUE(menus->addListEntry("L", "files", "x"));
    EXPECT_FALSE(menus->addListEntry("L", "files", "one too many"));
    EXPECT_FALSE(menus->addListEntry("L", "city", std::string(64, 'c')));
    EXPECT_TRUE(menus->addListEntry("L", "city", std::string(63, 'c')));
    EXPECT_FALSE(menus->addListEntry("L", "scrollup", "not a list"));
    EXPECT_FALSE(menus->addListEntry("L", "nothing", "no item"));
    menus->setListEntryChecked("L", "files", menu::kMaxListEntries, true);
    menus->setListSelection("L", "files", 5000);
    EXPECT_EQ(menus->listSelection("L", "files"), -1);
    menus->clearList("L", "files");
    EXPECT_TRUE(menus->addListEntry("L", "files", "again"));
}

}  // namespace
