// The menu script and the sound list, token by token, as the game's token reader sees them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace {

// Text excludes the quotes, and quoted records whether they were there, so "Arcade" and a bare
// Arcade compare unequal.
struct Token {
    std::string text;
    bool quoted;
    bool operator==(const Token&) const = default;
};

// Prints quoted tokens inside their quotes, so a failure message shows when only the quoting
// differs.
std::ostream& operator<<(std::ostream& os, const Token& t) { return os << (t.quoted ? "\"" + t.text + "\"" : t.text); }

// The game's reader separates tokens by space, CR and LF only; a tab would end up inside a token.
bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Skips separators, then reads one token. A '"' opens a quoted token that runs to the next '"' and
// may hold spaces (as in "High Scores") but no CR or LF. Any other character starts a bare token
// that runs to the next separator, so a quote inside it stays in the text. If CR, LF or the end of
// text comes before the closing quote, the test fails and only the tokens read so far come back.
// For example, menu "High Scores" gives {menu, false} and {High Scores, true}; "" gives an empty
// quoted token.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        if (i >= text.size()) break;
        if (text[i] == '"') {
            const std::size_t end = text.find_first_of("\"\r\n", i + 1);
            if (end == std::string::npos || text[end] != '"') {
                ADD_FAILURE() << "unterminated quote at byte " << i;
                break;
            }
            out.push_back({text.substr(i + 1, end - i - 1), true});
            // Resumes right after the closing quote, so a character directly after it with no
            // separator starts a new token.
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < text.size() && !isSeparator(text[end])) ++end;
            out.push_back({text.substr(i, end - i), false});
            i = end;
        }
    }
    return out;
}

// Copies the bytes unchanged, so CR and NUL bytes stay in the string for the checks below.
std::string readText(const char* path) {
    const std::vector<std::uint8_t> bytes = readSourceFile(path);
    return std::string(bytes.begin(), bytes.end());
}

struct ItemRow {
    const char* type;
    const char* name;
    // Split on whitespace when expected tokens are built, with each word becoming its own quoted
    // token. A rest entry therefore cannot describe a quoted token that contains a space.
    const char* rest;  // the further quoted tokens, separated by single spaces
};

struct MenuRows {
    const char* name;
    std::vector<ItemRow> items;
};

// Built once on first call. Menus and items are listed in the order the file holds them.
const std::vector<MenuRows>& expectedMenus() {
    static const std::vector<MenuRows> menus = {
        {"MAIN",
         {
             {"option", "Arcade", "36 294 -1 -1 -1 -1 -1 -1 -1 -1 36 294 197 372"},
             {"option", "World", "496 276 -1 -1 -1 -1 -1 -1 -1 -1 496 276 620 375"},
             {"option", "60Sec", "362 280 -1 -1 -1 -1 -1 -1 -1 -1 362 280 481 382"},
             {"option", "Bombs", "210 280 -1 -1 -1 -1 -1 -1 -1 -1 210 280 336 375"},
             {"menu", "Options", "OPTIONS 146 415 1 1 178 51 -1 -1 -1 -1 146 414 320 460"},
             {"option", "Exit", "344 414 180 1 178 51 -1 -1 -1 -1 343 414 519 460"},
         }},
        {"OPTIONS",
         {
             {"slide", "Music", "-1 -1 resources\\gfx\\slider1.gif -1 122 87 232 98"},
             {"slide", "Sfx", "-1 -1 resources\\gfx\\slider2.gif -1 122 116 232 127"},
             {"menu", "Done", "MAIN 28 367 206 52 77 42 -1 -1 -1 -1 28 367 106 409"},
             {"menu", "High Scores", "HIGHSCORES 70 304 213 95 147 38 -1 -1 -1 -1 70 303 216 342"},
             {"toggle", "-1",
              "resources\\gfx\\check.gif resources\\gfx\\checka.gif -1 -1 60 223 -1 -1 -1 -1 62 215 91 265"},
             {"toggle", "bitChange",
              "resources\\gfx\\check.gif resources\\gfx\\checka.gif resources\\gfx\\x.jpg "
              "resources\\gfx\\xa.gif 60 183 -1 -1 -1 -1 62 176 91 225"},
             {"toggle", "screenChange",
              "resources\\gfx\\check.gif resources\\gfx\\checka.gif resources\\gfx\\x.jpg "
              "resources\\gfx\\xa.gif 60 143 -1 -1 -1 -1 62 144 91 173"},
             {"toggle", "hints",
              "resources\\gfx\\check.gif resources\\gfx\\checka.gif resources\\gfx\\x.jpg "
              "resources\\gfx\\xa.gif 60 263 -1 -1 -1 -1 62 256 91 305"},
         }},
        {"NEWGAME",
         {
             {"plaintext", "NEW GAME", "70 4 369 58"},
             {"plaintext", "ARE YOU SURE?", "45 49 395 112"},
             {"option", "Yes", "19 121 -1 -1 -1 -1 -1 -1 -1 -1 19 121 90 152"},
             {"option", "No", "112 121 -1 -1 -1 -1 -1 -1 -1 -1 112 121 183 152"},
         }},
        {"HIGHSCORES",
         {
             {"menu", "Done", "OPTIONS 190 367 286 52 79 42 -1 -1 -1 -1 189 367 267 408"},
             {"option", "Reset", "156 306 98 55 106 31 -1 -1 -1 -1 156 306 262 339"},
             {"option", "Next", "58 306 0 55 95 31 -1 -1 -1 -1 58 306 152 338"},
         }},
    };
    return menus;
}

std::vector<Token> expectedMenuTokens() {
    // The expected stream opens with these three bare tokens, and each menu adds its name, "{",
    // "xylocation", "center", its items and "}". A final "}" closes the stream.
    std::vector<Token> out = {{"BQ_MENU_SYSTEM", false}, {"{", false}, {"resources\\gfx\\buttons.jpg", false}};
    for (const MenuRows& menu : expectedMenus()) {
        out.insert(out.end(), {{menu.name, false}, {"{", false}, {"xylocation", false}, {"center", false}});
        for (const ItemRow& item : menu.items) {
            out.push_back({item.type, false});
            out.push_back({item.name, true});
            std::istringstream rest(item.rest);
            for (std::string word; rest >> word;) out.push_back({word, true});
        }
        out.push_back({"}", false});
    }
    out.push_back({"}", false});
    return out;
}

// Every line ends in CR LF, including the last.
void expectCrLfLines(const std::string& text) {
    // ASSERT returns only from this helper on empty text; the calling test carries on.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // Checks both directions: every LF needs a CR before it and every CR an LF after it,
            // so a lone CR or a lone LF is each reported with its byte offset.
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

TEST(MenuScript, TokensMatchTheGameScriptInOrder) {
    const std::vector<Token> actual = tokenize(readText("resources/menu.txt"));
    const std::vector<Token> expected = expectedMenuTokens();
    // Compares up to the shorter length and stops at the first mismatch, naming its index. The
    // size check after the loop then catches extra or missing tokens at the tail.
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(actual[i], expected[i]) << "token " << i;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(MenuScript, LinesEndInCrLfAndHoldNoTabsOrNul) {
    const std::string text = readText("resources/menu.txt");
    expectCrLfLines(text);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // The string is built from a byte range, so it can hold a NUL, which find then locates.
    EXPECT_EQ(text.find('\0'), std::string::npos) << "a NUL ends the text early for the reader";
}

TEST(MenuScript, NamesFitTheirFields) {
    // Every token, quoted or not, must be at most 63 bytes.
    for (const Token& t : tokenize(readText("resources/menu.txt"))) EXPECT_LE(t.text.size(), 63u) << t;
}

TEST(SoundList, PathsInIndexOrderOnePerCrLfLine) {
    const std::string text = readText("resources/sounds.txt");
    const std::vector<std::string> expected = {
        "resources\\sfx\\shakestack.it", "resources\\sfx\\placepiece.ogg", "resources\\sfx\\fall.ogg",
        "resources\\sfx\\select.ogg",    "resources\\sfx\\type.ogg",       "resources\\sfx\\rotate.ogg",
        "resources\\sfx\\moveup.ogg",    "resources\\sfx\\combo.ogg",      "resources\\sfx\\start.ogg",
        "resources\\sfx\\plane.ogg",     "resources\\sfx\\landslide.ogg",  "resources\\sfx\\exp.ogg",
        "resources\\sfx\\countup.ogg",
    };
    std::string joined;
    // An exact byte comparison: each path is followed by CR LF, with no blank lines, no extra
    // spaces and nothing after the last line.
    for (const std::string& path : expected) joined += path + "\r\n";
    EXPECT_EQ(text, joined);
    // Redundant when the equality holds, but on a mismatch it points at the byte where a line
    // ending goes wrong.
    expectCrLfLines(text);
}

TEST(SoundList, EveryListedFileIsShipped) {
    // Backslashes become forward slashes so the path opens relative to the source tree. A missing
    // file and a zero-length file both read as empty and fail.
    for (const Token& t : tokenize(readText("resources/sounds.txt"))) {
        std::string path = t.text;
        for (char& c : path)
            if (c == '\\') c = '/';
        EXPECT_FALSE(readSourceFile(path).empty()) << path;
    }
}

}  // namespace
