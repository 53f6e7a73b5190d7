/*
 * Checks the hand-entered glyph tables and the metrics BitmapFont derives from them: glyph boxes,
 * font height, string widths and thousands grouping. Fonts come from FontFixture, which paints
 * each table box onto a sheet of its own, so only the table drives the results. Case arrays are
 * looped under SCOPED_TRACE, so a failure names its table, string or number.
 */
#include <climits>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gfx/font_fixture.h"

using gfx::BitmapFont;
using gfx::kBigDigitGlyphs;
using gfx::kBigDigitValues;
using gfx::kGeneralFontGlyphs;
using gfx::kGeneralFontValues;
using gfx::kHighScoreFontGlyphs;
using gfx::kHighScoreFontValues;

namespace {

using font_test::FontFixture;

// Each entry is five values, the code and then the inclusive corners x0, y0, x1, y1, so glyphCount
// is valueCount / 5; lineHeight is the height the font built from the table must report.
struct TableCase {
    const char* name;
    const int32_t* table;
    int valueCount;
    int sheetWidth, sheetHeight;  // the sheet pictures the tables describe
    int lineHeight;
    int glyphCount;
};

const TableCase kTables[] = {
    {"menu", &kHighScoreFontGlyphs[0][0], kHighScoreFontValues, 274, 53, 16, 88},
    {"bigDigits", &kBigDigitGlyphs[0][0], kBigDigitValues, 233, 31, 30, 12},
    {"general", &kGeneralFontGlyphs[0][0], kGeneralFontValues, 307, 60, 19, 68},
};

// Guards the hand-entered tables: a typo shows as a box off the sheet, a reversed box, a
// repeated code or a glyph whose drawn height runs past the sheet.
TEST(FontTables, EveryGlyphLiesOnItsSheet) {
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.valueCount / 5, t.glyphCount);
        std::set<int> codes;
        for (int i = 0; i < t.valueCount; i += 5) {
            const int code = t.table[i], x0 = t.table[i + 1], y0 = t.table[i + 2];
            const int x1 = t.table[i + 3], y1 = t.table[i + 4];
            SCOPED_TRACE(code);
            EXPECT_TRUE(codes.insert(code).second) << "repeated";
            // Printable ASCII without the space, which only ever gets an advance and never a
            // glyph.
            EXPECT_GT(code, 32);
            EXPECT_LT(code, 127);
            EXPECT_LE(0, x0);
            EXPECT_LT(x0, x1);
            EXPECT_LT(x1, t.sheetWidth);
            EXPECT_LE(0, y0);
            EXPECT_LT(y0, y1);
            EXPECT_LT(y1, t.sheetHeight);
            // Glyphs are drawn lineHeight rows tall from their own y0 whatever their box says, so
            // that band has to fit on the sheet as well.
            EXPECT_LE(y0 + t.lineHeight, t.sheetHeight);
        }
    }
}

TEST(FontTables, GeneralFontCoversWhatPlayersType) {
    std::set<int> codes;
    for (const auto& row : kGeneralFontGlyphs) codes.insert(row[0]);
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!,.:?_"; *c; ++c)
        EXPECT_TRUE(codes.count(*c)) << *c;
}

TEST(BitmapFontGlyphs, FirstGlyphFixesTheHeightOfTheWholeFont) {
    FontFixture f;
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.name);
        auto font = f.makeFont(t.table, t.valueCount, 1.0f);
        EXPECT_EQ(font->lineHeight(), t.lineHeight);
        EXPECT_EQ(font->halfLine(), t.lineHeight / 2);
        for (int i = 0; i < t.valueCount; i += 5) {
            const BitmapFont::Glyph& g = font->glyph(t.table[i]);
            EXPECT_TRUE(g.present);
            EXPECT_EQ(g.x, t.table[i + 1]);
            EXPECT_EQ(g.y, t.table[i + 2]);
            // Width counts both edge columns, x1 - x0 + 1, while height is y1 - y0.
            EXPECT_EQ(g.width, t.table[i + 3] - t.table[i + 1] + 1);
            EXPECT_EQ(g.height, t.lineHeight);
        }
    }
}

TEST(BitmapFontGlyphs, LowerBandLaterInTheTableShrinksLaterGlyphsOnly) {
    FontFixture f;
    // The heights y1 - y0 are 20, 10 and 30; the expected 20, 10, 10 show that each glyph takes
    // the smallest height seen so far in table order, so 'c' drops to 10 while 'a', read first,
    // keeps 20.
    const int32_t table[] = {'a', 0, 20, 4, 40, 'b', 5, 0, 9, 10, 'c', 10, 0, 14, 30};
    auto font = f.makeFont(table, 15, 1.0f);
    EXPECT_EQ(font->glyph('a').height, 20);
    EXPECT_EQ(font->glyph('b').height, 10);
    EXPECT_EQ(font->glyph('c').height, 10);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->halfLine(), 5);
}

TEST(BitmapFontGlyphs, CodesOutsideTheTableAndPartialEntriesAreIgnored) {
    FontFixture f;
    // Eighteen values make three full entries and a three-value tail for 'b'; codes 200 and -3
    // must set no slot, and the tail must not become a glyph.
    const int32_t table[] = {'a', 0, 0, 4, 10, 200, 5, 0, 9, 10, -3, 5, 0, 9, 10, 'b', 1, 2};
    auto font = f.makeFont(table, 18, 1.0f);
    EXPECT_TRUE(font->glyph('a').present);
    EXPECT_FALSE(font->glyph('b').present);
    for (int code = 0; code < BitmapFont::kGlyphSlots; ++code) {
        if (code != 'a') {
            EXPECT_FALSE(font->glyph(code).present) << code;
        }
    }
}

struct WidthCase {
    const char* font;  // "big", "general" or "menu"
    const char* text;
    int textWidth;
    int lineWidth;
};

// textWidth covers the whole string and lineWidth stops at the first line feed; a glyph adds its
// width plus the spacing, a space adds its advance, and a code without a glyph, such as the tab,
// adds nothing.
const WidthCase kWidths[] = {
    {"big", "10", 29, 29},  // (14 - 1) + (17 - 1)
    {"big", "", 0, 0},
    {"big", " ", 5, 5},  // a space has no glyph, only its advance
    {"big", "1 0", 34, 34},
    {"big", "1,000", 13 + 7 + 3 * 16, 13 + 7 + 3 * 16},
    {"general", "A\nB", 17, 9},  // the line feed adds nothing; lineWidth stops there
    {"general", "\nB", 8, 0},
    {"general", "A\x80", 0, 0},     // a code of 128 or more zeroes the whole width
    {"general", "A\nB\xC3", 0, 9},  // the first line ends before the high code
    {"menu", "AB", 19, 19},         // spacing +1: (9 + 1) + (8 + 1)
    {"menu", "A_B", 19, 19},        // no glyph for "_": no advance
    {"menu", "A\tB", 19, 19},
};

TEST(BitmapFontWidth, SumsGlyphWidthsSpacingAndSpaces) {
    FontFixture f;
    auto big = f.bigDigits();
    auto general = f.generalFont();
    auto menu = f.menuFont();
    for (const WidthCase& c : kWidths) {
        SCOPED_TRACE(std::string(c.font) + " \"" + c.text + "\"");
        BitmapFont& font = c.font[0] == 'b' ? *big : c.font[0] == 'g' ? *general : *menu;
        EXPECT_EQ(font.textWidth(c.text), c.textWidth);
        EXPECT_EQ(font.lineWidth(c.text), c.lineWidth);
    }
}

TEST(BitmapFontWidth, FractionalSumIsTruncated) {
    FontFixture f;
    auto font = f.generalFont();
    font->setSpacing(0.5f);
    // Advances are summed as floats and truncated once at the end: truncating each 10.5 first
    // would make "AA" 20, not 21.
    EXPECT_EQ(font->textWidth("A"), 10);   // 10.5
    EXPECT_EQ(font->textWidth("AA"), 21);  // 21.0
    font->setSpacing(-1.6f);
    font->setSpaceWidth(3);
    EXPECT_EQ(font->textWidth("A A"), 19);  // 8.4 + 3 + 8.4
}

struct ThousandsCase {
    int n;
    const char* text;
};

// Negatives are printed as their magnitude; INT_MIN's magnitude is one more than INT_MAX, so it is
// the one case that has no positive int to print from.
const ThousandsCase kThousands[] = {
    {0, "0"},
    {7, "7"},
    {999, "999"},
    {1000, "1,000"},
    {12345, "12,345"},
    {100000, "100,000"},
    {1234567, "1,234,567"},
    {INT_MAX, "2,147,483,647"},
    {-5, "(5)"},
    {-1234, "(1,234)"},
    {-999999, "(999,999)"},
    {INT_MIN, "(2,147,483,648)"},  // 15 characters: the longest the buffer must hold
};

TEST(FormatThousands, GroupsOfThreeAndNegativesInParentheses) {
    for (const ThousandsCase& c : kThousands) {
        char out[BitmapFont::kNumberTextSize];
        // The 'x' fill means EXPECT_STREQ passes only if formatThousands writes its own
        // terminator, so kNumberTextSize must hold the 15 characters of the INT_MIN case plus that
        // terminator.
        std::memset(out, 'x', sizeof out);
        BitmapFont::formatThousands(out, c.n);
        EXPECT_STREQ(out, c.text) << c.n;
    }
}

}  // namespace
