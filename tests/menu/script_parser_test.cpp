/*
 * Checks the menu script reader: which menus and item fields a script yields, the exact messages
 * it reports on bad input, and the limits it enforces. The game script through loadGame fixes the
 * expected field values, and small scripts are assembled from kHeader, kMenuA and the string
 * helpers. A shared parameterised fixture checks each error case for its messages and for how many
 * menus survive. Further tests cover keyword letter case, text-menu lines and the number
 * conversion scriptNumber.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu/script_reader.h"
#include "menu_fixture.h"

namespace menu {
// googletest finds PrintTo by argument-dependent lookup, so these overloads must sit in namespace
// menu beside the types. They make a failed box or region comparison print its coordinates instead
// of raw bytes.
inline void PrintTo(const EdgeBox& b, std::ostream* os) {
    *os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}
inline void PrintTo(const SheetRegion& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace menu

namespace {

using namespace menu_test;
using menu::Alignment;
using menu::EdgeBox;
using menu::ItemType;
using menu::SheetRegion;

const std::string kHeader = "BQ_MENU_SYSTEM\r\n{\r\n    resources\\gfx\\buttons.jpg\r\n";
// A minimal complete menu named A. It is repeated to reach the menu limit and placed before a
// faulty menu to show that menus read earlier are kept.
const std::string kMenuA = "A\r\n{\r\n    left\r\n    option \"Play\"\r\n}\r\n";

// The reader's messages are compared word for word, so these strings must match exactly.
const std::string kNoBraceAfterHeader = "Syntax Error: Missing opening '{' after BQ_MENU_SYSTEM";
const std::string kMissingName = "Syntax Error: Missing menu name before opening '{'";
const std::string kNoBraceAfterName = "Syntax Error: Missing opening '{' after menu name";
const std::string kNoAlignment =
    "Syntax Error: You must specify an alignment: left,center,right,horizontal or xylocation";
const std::string kNoItemType =
    "Syntax Error: You must specify a menu item type: option, menu, toggle, texttoggle, slide, progressbar or "
    "multiselect";

std::string quoted(const std::vector<std::string>& fields) {
    std::string line;
    // Each field gets a leading space and quotes, so {"a", "b"} becomes  "a" "b".
    for (const std::string& f : fields) line += " \"" + f + "\"";
    return line;
}

// An xylocation option line: position, two absent regions, the active area.
std::string pictureOption(const std::string& name, const std::string& x = "10") {
    // Eight "-1" fields mark the two sheet regions, four numbers each, as absent. x is a parameter
    // so the limit tests can put edge values into a script.
    return "option" + quoted({name, x, "20", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "10", "20", "50", "60"}) +
           "\r\n";
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    // A count of zero or less gives an empty string.
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

using GameScript = MenuTest;

// The game script holds four picture menus with centre alignment. Every item starts unselected
// (-1), in state 0, enabled and with value 100, and MAIN is the current menu.
TEST_F(GameScript, LoadsItsFourMenusWithMainCurrent) {
    auto menus = loadGame();
    EXPECT_TRUE(fatalMessages().empty());
    EXPECT_EQ(menus->buttonSheet.width, 364);
    EXPECT_EQ(menus->buttonSheet.height, 149);
    struct Expected {
        const char* name;
        int items;
    };
    const Expected expected[] = {{"MAIN", 6}, {"OPTIONS", 8}, {"NEWGAME", 4}, {"HIGHSCORES", 3}};
    ASSERT_EQ(menus->menuCount, 4);
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(expected[m].name);
        EXPECT_STREQ(menus->menus[m].name, expected[m].name);
        EXPECT_EQ(menus->menus[m].itemCount, expected[m].items);
        EXPECT_TRUE(menus->menus[m].xyLocation);
        EXPECT_EQ(menus->menus[m].alignment, Alignment::Center);
        for (int i = 0; i < menus->menus[m].itemCount; ++i) {
            const menu::MenuItem& item = menus->menus[m].items[i];
            EXPECT_EQ(item.selected, -1);
            EXPECT_EQ(item.state, 0);
            EXPECT_TRUE(item.enabled);
            EXPECT_EQ(item.value, 100);
        }
    }
    EXPECT_EQ(menus->current, 0);
    EXPECT_TRUE(menus->isCurrentMenu("MAIN"));
}

TEST_F(GameScript, ItemsCarryTheirFieldsAsWritten) {
    auto menus = loadGame();
    const menu::Menu& main = menus->menus[0];
    const menu::MenuItem& options = main.items[4];
    EXPECT_EQ(options.type, ItemType::Menu);
    EXPECT_STREQ(options.name, "Options");
    EXPECT_STREQ(options.target, "OPTIONS");
    EXPECT_EQ(options.x, 146);
    EXPECT_EQ(options.y, 415);
    EXPECT_EQ(options.hoverSource, (SheetRegion{1, 1, 178, 51}));
    // The Options item has no pressed region; the draw test relies on this when it expects an
    // empty frame on press.
    EXPECT_FALSE(options.pressedSource.present());
    EXPECT_EQ(options.hitRect, (EdgeBox{146, 414, 320, 460}));
    EXPECT_FALSE(main.items[0].hoverSource.present());

    const menu::Menu& settings = menus->menus[1];
    const menu::MenuItem& music = settings.items[0];
    EXPECT_EQ(music.type, ItemType::Slide);
    EXPECT_TRUE(music.trackPicture.empty());
    EXPECT_EQ(music.knobPicture.width, 24);
    // A slide keeps two boxes: the narrower hit box, and a larger drag box that surrounds it.
    EXPECT_EQ(music.hitRect, (EdgeBox{122, 87, 232, 98}));
    EXPECT_EQ(music.dragRect, (EdgeBox{110, 80, 244, 105}));

    const menu::MenuItem& hints = settings.items[7];
    EXPECT_EQ(hints.type, ItemType::Toggle);
    EXPECT_STREQ(hints.name, "hints");
    EXPECT_EQ(hints.picture.width, 26);
    EXPECT_LT(hints.picture.pixels[0] >> 24, 0xFFu) << "the check mark takes its alpha picture";
    EXPECT_FALSE(hints.secondPicture.empty());
    EXPECT_EQ(hints.hitRect, (EdgeBox{62, 256, 91, 305}));
    // The unnamed toggle's second picture is "-1" "-1": no disabled mark.
    EXPECT_STREQ(settings.items[4].name, "-1");
    EXPECT_TRUE(settings.items[4].secondPicture.empty());

    const menu::MenuItem& sure = menus->menus[2].items[1];
    EXPECT_EQ(sure.type, ItemType::PlainText);
    EXPECT_STREQ(sure.name, "ARE YOU SURE?");
    EXPECT_EQ(sure.hitRect, (EdgeBox{45, 49, 395, 112}));
}

// messages lists every report in the order given. menusRead is how many menus remain after
// loading.
struct ErrorCase {
    const char* name;
    std::string script;
    std::vector<std::string> messages;
    int menusRead;
};

class ScriptErrors : public MenuTest, public ::testing::WithParamInterface<ErrorCase> {};

// Whatever fails, the current menu stays 0, and any menu read before the fault can still be found
// by name.
TEST_P(ScriptErrors, ReportInTheirOwnWordsAndKeepTheMenusReadBefore) {
    auto menus = load(GetParam().script);
    EXPECT_EQ(fatalMessages(), GetParam().messages);
    EXPECT_EQ(menus->menuCount, GetParam().menusRead);
    EXPECT_EQ(menus->current, 0);
    if (GetParam().menusRead > 0) {
        EXPECT_EQ(menus->findMenu("A"), 0);
    }
}

// One character over the 63-character limit. The message quotes the first 63 characters followed
// by "...".
const std::string kLongName(64, 'n');

// The header word must match its case exactly, unlike keywords. A menu without a name gives two
// reports, yet menu A before it is kept. A menu item whose target names no menu is reported, and
// the count still expects 1, so menu A stays.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ScriptErrors,
    ::testing::Values(
        ErrorCase{"FirstWordInOtherCase", "bq_menu_system\r\n{\r\n", {"Invalid File"}, 0},
        ErrorCase{"NoBraceAfterTheFirstWord", "BQ_MENU_SYSTEM resources\\gfx\\buttons.jpg", {kNoBraceAfterHeader}, 0},
        ErrorCase{
            "MenuWithoutName", kHeader + kMenuA + "{ left option \"X\" } }", {kMissingName, kNoBraceAfterName}, 1},
        ErrorCase{"NameWithoutBrace", kHeader + "A left option \"X\" } }", {kNoBraceAfterName}, 0},
        ErrorCase{"UnknownAlignment", kHeader + kMenuA + "B { diagonal option \"X\" } }", {kNoAlignment}, 1},
        ErrorCase{"UnknownItemType", kHeader + kMenuA + "B { left button \"X\" } }", {kNoItemType}, 1},
        ErrorCase{"ScriptCutShort", kHeader + kMenuA, {kNoBraceAfterName}, 1},
        ErrorCase{"MenuItemOpensNoMenu",
                  kHeader + "A { left menu \"Go\" \"NOWHERE\" } }",
                  {"Menu script error: item \"Go\" of menu \"A\" opens \"NOWHERE\", which is not a menu of the script"},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// In each case the menu holding the fault is dropped and earlier menus are kept. An eighth menu
// leaves seven. A 26th item drops menu B. An over-long item name, menu name or target drops its
// menu. A number beyond ±32767 drops the menu it sits in.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScriptErrors,
    ::testing::Values(ErrorCase{"EighthMenu",
                                kHeader + repeat(kMenuA, 7) + "H { left option \"X\" } }",
                                {"Menu script error: menu \"H\" is one too many (a script holds at most 7 menus)"},
                                7},
                      ErrorCase{"TwentySixthItem",
                                kHeader + kMenuA + "B { left " + repeat("option \"X\"\r\n", 26) + "} }",
                                {"Menu script error: menu \"B\" has more than 25 items (a menu holds at most 25)"},
                                1},
                      ErrorCase{"LongItemName",
                                kHeader + kMenuA + "B { left option \"" + kLongName + "\" } }",
                                {"Menu script error: the name \"" + kLongName.substr(0, 63) +
                                 "...\" is longer than 63 characters (names and labels are at most 63)"},
                                1},
                      ErrorCase{"LongMenuName",
                                kHeader + kLongName + " { left option \"X\" } }",
                                {"Menu script error: the name \"" + kLongName.substr(0, 63) +
                                 "...\" is longer than 63 characters (names and labels are at most 63)"},
                                0},
                      ErrorCase{"LongTarget",
                                kHeader + "A { left menu \"Go\" \"" + kLongName + "\" } }",
                                {"Menu script error: the name \"" + kLongName.substr(0, 63) +
                                 "...\" is longer than 63 characters (names and labels are at most 63)"},
                                0},
                      ErrorCase{"NumberBeyondTheScreen",
                                kHeader + "A { xylocation center " + pictureOption("Go", "40000") + "} }",
                                {"Menu script error: the number \"40000\" is outside -32767..32767"},
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ScriptAtEveryLimitLoadsWhole) {
    const std::string name63(63, 'm');
    // 24 items at -32767 plus one at 32767 give exactly 25 items, each named with 63 characters.
    // Six more copies of menu A bring the count to 7; the repeated name A is accepted without a
    // report.
    std::string script = kHeader + name63 + " { xylocation center " + repeat(pictureOption(name63, "-32767"), 24) +
                         pictureOption("last", "32767") + "}\r\n";
    script += repeat(kMenuA, 6) + "}\r\n";
    auto menus = load(script);
    EXPECT_TRUE(fatalMessages().empty());
    ASSERT_EQ(menus->menuCount, 7);
    EXPECT_EQ(menus->menus[0].itemCount, 25);
    EXPECT_EQ(menus->findMenu(name63), 0);
    EXPECT_STREQ(menus->menus[0].items[0].name, name63.c_str());
    EXPECT_EQ(menus->menus[0].items[0].x, -32767);
    EXPECT_EQ(menus->menus[0].items[24].x, 32767);
}

TEST_F(MenuTest, KeywordsIgnoreLetterCaseButMenuNamesDoNot) {
    // Alignment and item-type keywords are written in mixed case here and still read correctly.
    // findMenu matches names exactly and returns -1 for any other spelling.
    auto menus = load(kHeader + "Main { XYLOCATION Center OPTION" +
                      quoted({"Go", "1", "2", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0", "0", "50", "50"}) +
                      " } Side { Right Option \"A\" } }");
    EXPECT_TRUE(fatalMessages().empty());
    ASSERT_EQ(menus->menuCount, 2);
    EXPECT_TRUE(menus->menus[0].xyLocation);
    EXPECT_EQ(menus->menus[0].alignment, Alignment::Center);
    EXPECT_EQ(menus->menus[0].items[0].type, ItemType::Option);
    EXPECT_EQ(menus->menus[0].items[0].x, 1);
    EXPECT_EQ(menus->menus[1].alignment, Alignment::Right);
    EXPECT_EQ(menus->findMenu("Main"), 0);
    EXPECT_EQ(menus->findMenu("MAIN"), -1);
    EXPECT_EQ(menus->findMenu("main"), -1);
}

TEST_F(MenuTest, TextMenuLinesCarryOnlyWhatEveryMenuReads) {
    // A menu that is not xylocation reads only names, targets, pictures and labels, with no
    // positions or regions. The toggle's "-1" second picture stays empty, and the check picture
    // loads at width 26.
    auto menus = load(kHeader +
                      "A { center option \"Play\" menu \"More\" \"A\" "
                      "toggle \"Sound\" \"resources\\gfx\\check.gif\" \"-1\" \"-1\" \"-1\" "
                      "texttoggle \"Mode\" \"Easy\" \"Hard\" option \"Quit\" } }");
    EXPECT_TRUE(fatalMessages().empty());
    ASSERT_EQ(menus->menuCount, 1);
    const menu::Menu& m = menus->menus[0];
    ASSERT_EQ(m.itemCount, 5);
    EXPECT_FALSE(m.xyLocation);
    EXPECT_STREQ(m.items[1].target, "A");
    EXPECT_EQ(m.items[2].picture.width, 26);
    EXPECT_TRUE(m.items[2].secondPicture.empty());
    EXPECT_STREQ(m.items[3].texts[1], "Hard");
    EXPECT_STREQ(m.items[4].name, "Quit");
}

struct NumberCase {
    const char* text;
    int64_t value;
};

class ScriptNumbers : public ::testing::TestWithParam<NumberCase> {};

// Leading blanks and one sign are accepted, digits stop at the first other character, and no
// digits gives 0, so "- 3" and "0x10" both give 0.
TEST_P(ScriptNumbers, FollowTheCLibraryRulesWithoutOverflow) {
    EXPECT_EQ(menu::scriptNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Atoi, ScriptNumbers,
                         ::testing::Values(NumberCase{"36", 36}, NumberCase{"  12", 12}, NumberCase{"+7", 7},
                                           NumberCase{"-1", -1}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                           NumberCase{"", 0}, NumberCase{"- 3", 0}, NumberCase{"0x10", 0},
                                           NumberCase{"99999999999999999999999", int64_t(1) << 40}));

}  // namespace
