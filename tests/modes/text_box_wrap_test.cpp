#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/font_fixture.h"
#include "modes/text_box.h"

using modes::TextBox;

namespace {

using font_test::FontFixture;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

struct WrapCase {
    const char* text;
    int width;
    const char* wrapped;
};

// General font advances: A 9, B 8, C 8, D 8, E 6, F 6, G 9; a space 5.
const WrapCase kWrapCases[] = {
    {"ABCDEFG", 30, "ABC\nDEFG"},    // no space: broken before the overflowing letter
    {"AB CD EF", 35, "AB\nCD EF"},   // at the last space
    {"AB CD EF", 40, "AB CD\nEF"},   // the overflowing character is the space itself
    {"AB CD EF", 45, "AB CD\nEF"},   // the line already ends with the space
    {"AB   CD", 20, "AB\nCD"},       // spaces do not start a wrapped line
    {"ABCD\nEF", 20, "AB\nCD\nEF"},  // a line feed of the text starts a new line
    {"AB", 5, "A\nB"},               // a line always takes one character
    {"AB CD", 1000, "AB CD"},
    {"", 30, ""},
};

TEST(TextBoxWrap, GreedyBreaks) {
    FontFixture f;
    auto font = f.generalFont();
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        TextBox box(0, 0, c.width, 100, font.get());
        box.setWrap(true);
        box.setText("%s", c.text);
        EXPECT_EQ(box.text(), c.wrapped);
    }
}

TEST(TextBoxWrap, NoLineOutgrowsTheBoxAndNoLetterIsLost) {
    FontFixture f;
    auto font = f.generalFont();
    const char* texts[] = {
        "Click and hold to turn the piece before you place it",
        "Bombs blow a hole into the stack  when a row clears next to them",
        "Supercalifragilistic words overflow narrow boxes",
        "A\nshort one\n\nwith blank lines ",
    };
    for (const char* text : texts) {
        for (int width : {40, 60, 90, 183, 300}) {
            SCOPED_TRACE(testing::Message() << width << " " << text);
            TextBox box(0, 0, width, 100, font.get());
            box.setWrap(true);
            box.setText("%s", text);
            for (const std::string& line : splitLines(box.text()))
                EXPECT_TRUE(font->textWidth(line) <= width || line.size() == 1) << line;
            EXPECT_EQ(withoutBlanks(box.text()), withoutBlanks(text));
        }
    }
}

TEST(TextBoxWrap, TurningWrapOnAndOffRewrapsTheSource) {
    FontFixture f;
    auto font = f.generalFont();
    TextBox box(0, 0, 30, 100, font.get());
    box.setText("ABC%s", "DEFG");
    EXPECT_EQ(box.text(), "ABCDEFG");
    box.setWrap(true);
    EXPECT_EQ(box.text(), "ABC\nDEFG");
    box.setWrap(false);
    EXPECT_EQ(box.text(), "ABCDEFG");
}

TEST(TextBoxText, FormatsWholeMessagesOfAnyLength) {
    FontFixture f;
    auto font = f.generalFont();
    TextBox box(0, 0, 100, 100, font.get());
    box.setText("Level %d of %s", 3, "Cairo");
    EXPECT_EQ(box.text(), "Level 3 of Cairo");
    const std::string longText(700, 'x');
    box.setText("%s!", longText.c_str());
    EXPECT_EQ(box.text(), longText + "!");
}

}  // namespace
