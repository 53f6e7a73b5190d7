#include <string>

#include <gtest/gtest.h>

#include "game/floating_texts.h"
#include "gfx/font_fixture.h"

namespace {

using game::FloatingTexts;

// The values a clear uses for its points.
constexpr float kClearSpeed = -2.5f;
constexpr float kClearFade = 0.08f;

TEST(FloatingTexts, AThirtyFirstTextIsDroppedUntilASlotFrees) {
    FloatingTexts texts;
    for (int i = 0; i < FloatingTexts::kSlots; ++i) {
        ASSERT_TRUE(texts.spawn(nullptr, std::to_string(i), 100, 200, kClearSpeed, 1.0f, kClearFade));
    }
    EXPECT_FALSE(texts.spawn(nullptr, "late", 100, 200, kClearSpeed, 1.0f, kClearFade));
    EXPECT_EQ(texts.activeCount(), FloatingTexts::kSlots);
    for (int i = 0; i < FloatingTexts::kSlots; ++i) EXPECT_STRNE(texts.slot(i).text, "late");

    // Fade everything out; the table is free again and the first slot is reused.
    for (int frame = 0; frame < 200; ++frame) texts.update(0.01f);
    EXPECT_EQ(texts.activeCount(), 0);
    EXPECT_TRUE(texts.spawn(nullptr, "again", 100, 200, kClearSpeed, 1.0f, kClearFade));
    EXPECT_STREQ(texts.slot(0).text, "again");
    EXPECT_EQ(texts.activeCount(), 1);
}

TEST(FloatingTexts, LongTextsAreCutToTwentyFiveCharacters) {
    FloatingTexts texts;
    const std::string longText(40, '9');
    ASSERT_TRUE(texts.spawn(nullptr, longText, 0, 0, 0, 1, 0));
    EXPECT_EQ(std::string(texts.slot(0).text), std::string(FloatingTexts::kMaxChars, '9'));
}

TEST(FloatingTexts, ClearPointsShootUpSlowDownSinkAndFade) {
    FloatingTexts texts;
    ASSERT_TRUE(texts.spawn(nullptr, "1,000", 386, 300, kClearSpeed, 1.0f, kClearFade));
    float highest = 300, highestAt = 0;
    float t = 0;
    while (texts.slot(0).active) {
        texts.update(0.01f);
        t += 0.01f;
        if (texts.slot(0).y < highest) highest = texts.slot(0).y, highestAt = t;
        ASSERT_LT(t, 5.0f);
    }
    // 175 px/s up, slowing by 280 px/s each second: the top is 0.625 s and about 55 px away.
    EXPECT_NEAR(highestAt, 0.625f, 0.02f);
    EXPECT_NEAR(300 - highest, 54.7f, 1.0f);
    // Opacity falls 0.8 a second.
    EXPECT_NEAR(t, 1.25f, 0.02f);
}

TEST(FloatingTexts, DrawsCentredWithAShadowBelowAndLeavesTheFontAsFound) {
    font_test::FontFixture f;
    auto font = f.bigDigits();
    font->setOpacity(0.7f);
    FloatingTexts texts;
    // No fade, so the text itself lands in the glyph's exact colour.
    ASSERT_TRUE(texts.spawn(font.get(), "5", 320, 240, 0.0f, 1.0f, 0.0f));
    texts.update(0.001f);

    const font_test::Box box = f.find('5');
    ASSERT_GT(box.w, 0);
    EXPECT_NEAR(box.x + box.w / 2.0, 320, 1.0);
    // The shadow shows in the three rows under the text and nowhere above it.
    const int midX = box.x + box.w / 2;
    EXPECT_NE(f.pixel(midX, box.y + box.h), 0u);
    EXPECT_NE(f.pixel(midX, box.y + box.h + 2), 0u);
    EXPECT_EQ(f.pixel(midX, box.y + box.h + 3), 0u);
    EXPECT_EQ(f.pixel(midX, box.y - 1), 0u);
    EXPECT_FLOAT_EQ(font->opacity(), 0.7f);
}

}  // namespace
