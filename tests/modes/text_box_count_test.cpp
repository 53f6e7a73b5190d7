/*
 * Checks the counting number of a TextBox: startCount and countTo set a start, a target and a
 * duration, each draw(dt) moves the shown integer toward the target, and finishCount jumps to it.
 * The fixture builds one box on the fixture's general font, and each test reads value(), text()
 * and isCounting() between calls to follow the count.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "gfx/font_fixture.h"
#include "modes/text_box.h"

using gfx::BitmapFont;
using modes::TextBox;

namespace {

using font_test::FontFixture;

class TextBoxCount : public testing::Test {
protected:
    FontFixture f;
    std::unique_ptr<BitmapFont> font = f.generalFont();
    // The same rectangle as the score box in the draw tests: 120 by 30 at x 21, y 195.
    TextBox box{21, 195, 120, 30, font.get()};
};

TEST_F(TextBoxCount, CountsUpWithSeparatorsAndStopsOnTheTarget) {
    box.startCount(0, 3000, 2.0f);
    EXPECT_TRUE(box.isCounting());
    box.draw(1.0f);
    // One second of a two-second count from 0 to 3000 is halfway: 0 + 3000 x 1 / 2 = 1500, shown
    // with a thousands comma.
    EXPECT_EQ(box.value(), 1500);
    EXPECT_EQ(box.text(), "1,500");
    EXPECT_TRUE(box.isCounting());
    // Another 1.5 s makes 2.5 s of a 2 s count, so the value stops at 3000 rather than going past
    // it, and counting ends.
    box.draw(1.5f);
    EXPECT_EQ(box.value(), 3000);
    EXPECT_EQ(box.text(), "3,000");
    EXPECT_FALSE(box.isCounting());
}

TEST_F(TextBoxCount, CountsDownAndStopsExactlyOnTheTarget) {
    box.startCount(100, 7, 1.0f);
    box.draw(0.3f);
    EXPECT_EQ(box.value(), 72);  // 100 - 93 x 0.3
    EXPECT_TRUE(box.isCounting());
    // Five seconds against a one-second count lands on 7 exactly, not below it.
    box.draw(5.0f);
    EXPECT_EQ(box.value(), 7);
    EXPECT_EQ(box.text(), "7");
    EXPECT_FALSE(box.isCounting());
}

TEST_F(TextBoxCount, ZeroDurationShowsTheTargetButKeepsTheValue) {
    box.startCount(0, 100, 1.0f);
    box.finishCount();
    box.startCount(0, 5000, 0.0f);
    EXPECT_EQ(box.text(), "5000");  // no separators on this path
    EXPECT_EQ(box.value(), 100);
    EXPECT_FALSE(box.isCounting());
    box.countTo(200, 1.0f);  // so the next count starts from the old value
    box.draw(0.5f);
    // The new count runs from the kept value 100 toward 200, so half its second gives 100 + 100 x
    // 0.5 = 150.
    EXPECT_EQ(box.value(), 150);
}

TEST_F(TextBoxCount, CountToStartsFromTheIntegerPart) {
    box.startCount(0, 10, 1.0f);
    box.draw(0.55f);  // 5.5
    box.countTo(20, 1.0f);
    box.draw(0.5f);  // 5 + 15 x 0.5
    // 12.5 is shown as 12, so the count keeps whole numbers only.
    EXPECT_EQ(box.value(), 12);
}

TEST_F(TextBoxCount, FinishCountJumpsToTheTargetWithSeparators) {
    box.startCount(0, 12345, 10.0f);
    box.draw(1.0f);
    box.finishCount();
    EXPECT_FALSE(box.isCounting());
    EXPECT_EQ(box.value(), 12345);
    EXPECT_EQ(box.text(), "12,345");
    // Once the count is finished, a further draw leaves the text alone.
    box.draw(1.0f);
    EXPECT_EQ(box.text(), "12,345");
}

TEST_F(TextBoxCount, TextSetDuringACountWaitsBehindTheNumber) {
    box.startCount(0, 100, 1.0f);
    box.draw(0.1f);
    box.setText("Hello");
    // A tenth of the way to 100, the box still shows the count, 10, not the text just set.
    EXPECT_EQ(box.text(), "10");
    box.finishCount();
    // The finished count shows its own number, not the text set while it ran, so that text has to
    // be set again.
    EXPECT_EQ(box.text(), "100");
    box.setText("Hello");
    EXPECT_EQ(box.text(), "Hello");
}

TEST_F(TextBoxCount, CopyTextCutsToTheBufferAndTerminates) {
    box.startCount(0, 1234567, 1.0f);
    box.finishCount();
    char full[32];
    box.copyText(full, sizeof full);
    EXPECT_STREQ(full, "1,234,567");
    char small[4];
    std::memset(small, 'x', sizeof small);
    // The four-byte buffer takes three characters and the terminator, which overwrites the 'x'
    // filling so EXPECT_STREQ can read it.
    box.copyText(small, sizeof small);
    EXPECT_STREQ(small, "1,2");
}

}  // namespace
