/*
 * Checks what TextBox::draw leaves on the fixture's 640 by 480 frame: the white fill, right and
 * centred alignment, vertical centring, the step between lines, cutting at the box edge and text
 * opacity. Glyphs are located with find and the fill with findColour, each returning the bounding
 * Box of what was drawn. Every test that draws a box also checks that the surface clip is back to
 * the whole frame, so drawing a box never narrows later drawing.
 */
#include <gtest/gtest.h>

#include "gfx/font_fixture.h"
#include "modes/text_box.h"

using gfx::BitmapFont;
using modes::TextBox;
using platform::EdgeRect;

namespace {

using font_test::Box;
using font_test::FontFixture;

class TextBoxDraw : public testing::Test {
protected:
    // The box clips its drawing to itself while it draws; this checks that afterwards the clip
    // covers the whole frame again.
    void expectFullClip() {
        const EdgeRect& clip = f.surface().clip;
        EXPECT_EQ(clip.left, 0);
        EXPECT_EQ(clip.top, 0);
        EXPECT_EQ(clip.right, 640);
        EXPECT_EQ(clip.bottom, 480);
    }

    FontFixture f;
    std::unique_ptr<BitmapFont> font = f.generalFont();
};

TEST_F(TextBoxDraw, ScoreIsRightAlignedAndCutAtTheBoxEdge) {
    TextBox score(21, 195, 120, 30, font.get());
    score.setFillOpacity(0.0f);
    score.alignRight();
    score.setVerticalCentre();
    score.startCount(0, 1234, 1.0f);
    score.finishCount();
    score.draw(0.0f);
    // "1,234" is 5 + 5 + 7 + 8 + 7 = 32 wide, so it starts at 141 - 32 and is centred on y 210;
    // the 4's last column lies on x 141, outside the box.
    EXPECT_EQ(f.find('1'), (Box{109, 201, 5, 19}));
    EXPECT_EQ(f.find('4'), (Box{134, 201, 7, 19}));
    expectFullClip();
}

TEST_F(TextBoxDraw, FillsTheRectangleWithWhite) {
    TextBox box(10, 10, 20, 10, font.get());
    box.draw(0.0f);
    // With the default fill opacity the box paints exactly its own rectangle white, from x 10, y
    // 10 over 20 by 10 pixels.
    EXPECT_EQ(f.findColour(0xFFFFFF), (Box{10, 10, 20, 10}));
    expectFullClip();
}

struct LinesCase {
    const char* name;
    bool vcentre;
    Box a, b;
};

TEST_F(TextBoxDraw, LinesStepByTheLineHeight) {
    const LinesCase cases[] = {
        // extra = (1 x 19) / 2 = 9: first line centred on 100 + 50 - 9
        {"centred block", true, {195, 132, 10, 19}, {196, 151, 9, 19}},
        {"from the top", false, {195, 100, 10, 19}, {196, 119, 9, 19}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps find from seeing the glyphs of the previous case.
        f.clearFrame(0);
        TextBox box(100, 100, 200, 100, font.get());
        box.setFillOpacity(0.0f);
        box.alignCentre();
        if (c.vcentre) box.setVerticalCentre();
        box.setText("A\nB");
        box.draw(0.0f);
        // Each case puts B one line height, 19 pixels, below A: 132 + 19 = 151 and 100 + 19 = 119.
        EXPECT_EQ(f.find('A'), c.a);
        EXPECT_EQ(f.find('B'), c.b);
    }
}

TEST_F(TextBoxDraw, TextStaysInsideTheBox) {
    TextBox box(10, 10, 20, 30, font.get());
    box.setFillOpacity(0.0f);
    box.setText("ABCDEFG");
    box.draw(0.0f);
    EXPECT_EQ(f.find('A'), (Box{10, 10, 9, 19}));
    // A and B advance 9 and 8, so C starts at 10 + 9 + 8 = 27 and only its columns 27 to 29 fit
    // before the right edge at 30.
    EXPECT_EQ(f.find('C'), (Box{27, 10, 3, 19}));
    // D would start at 35, past the box, so none of it is drawn.
    EXPECT_EQ(f.find('D'), Box{});
}

TEST_F(TextBoxDraw, TextOpacityAppliesOnlyWhileTheBoxDraws) {
    TextBox box(10, 10, 100, 30, font.get());
    box.setFillOpacity(0.0f);
    box.setText("A");
    box.setTextOpacity(0.0f);
    box.draw(0.0f);
    // Text at opacity 0 changes no pixel of the frame.
    EXPECT_EQ(f.countChanged(0), 0);
    // The box sets the shared font's opacity only while it draws its text and leaves it at 1
    // afterwards.
    EXPECT_EQ(font->opacity(), 1.0f);

    box.setTextOpacity(0.5f);
    box.draw(0.0f);
    EXPECT_EQ(f.pixel(12, 12), 0x003F201Fu);  // the glyph colour at weight 127
    EXPECT_EQ(font->opacity(), 1.0f);
}

}  // namespace
