// Reading the menu script: "BQ_MENU_SYSTEM", "{", the button sheet, then menus until "}".
#include <algorithm>
#include <cstring>
#include <string>

#include "menu/menu_system.h"
#include "menu/script_reader.h"
#include "platform/fatal.h"

namespace menu {

namespace {

// A script keyword and the enum value it stands for, held as an int32_t so that a lookup can
// answer -1 for a word that matches none.
struct Keyword {
    const char* word;
    int32_t number;
};

constexpr Keyword kAlignments[] = {
    {"left", int32_t(Alignment::Left)},
    {"center", int32_t(Alignment::Center)},
    {"right", int32_t(Alignment::Right)},
    {"horizontal", int32_t(Alignment::Horizontal)},
};

constexpr Keyword kItemTypes[] = {
    {"option", int32_t(ItemType::Option)},
    {"menu", int32_t(ItemType::Menu)},
    {"toggle", int32_t(ItemType::Toggle)},
    {"slide", int32_t(ItemType::Slide)},
    {"texttoggle", int32_t(ItemType::TextToggle)},
    {"plaintext", int32_t(ItemType::PlainText)},
    {"progressbar", int32_t(ItemType::ProgressBar)},
    {"multiselect", int32_t(ItemType::MultiSelect)},
    {"singleselect", int32_t(ItemType::SingleSelect)},
};

// Scans the table in order and compares without regard to case, so "Left" and "LEFT" both match
// "left"; the first match wins, and callers treat -1 (no match) by testing for a value below 0.
template <size_t N>
int keywordNumber(const Keyword (&keywords)[N], std::string_view word) {
    for (const Keyword& k : keywords)
        if (equalsNoCase(word, k.word)) return k.number;
    return -1;
}

// Position, hover and pressed regions and the active area of a picture-menu button.
void readButton(ScriptReader& in, MenuItem& item) {
    // Thirteen quoted fields in this fixed order: x, y, two regions of four numbers each, then a
    // box of four. After a failed read, the rest come back as 0.
    item.x = in.number();
    item.y = in.number();
    item.hoverSource = in.region();
    item.pressedSource = in.region();
    item.hitRect = in.box();
}

// The knob may stick out of the track: it can be grabbed wherever it is drawn.
EdgeBox knobArea(const EdgeBox& track, const gfx::Sprite& knob) {
    // Half the height the knob has beyond the track. For a 20x30 knob on a track 10 high, k = 15 -
    // 5 = 10: the box grows by 10 on every side. A knob shorter than the track gives a negative k,
    // so the box shrinks vertically.
    const int32_t k = knob.height / 2 - track.height() / 2;
    return EdgeBox{track.x0 - knob.width / 2, track.y0 - k, track.x1 + knob.width / 2, track.y1 + k};
}

}  // namespace

// When the script cannot be opened, nothing is parsed and no error is reported here; current is
// set to the first menu either way.
MenuSystem::MenuSystem(gfx::BitmapFont* menuFont, const char* scriptPath) : font(menuFont) {
    gfx::ResourceStream stream(true);
    if (stream.open(scriptPath, "r+", true)) {
        ScriptReader in(stream);
        parseScript(in);
    }
    stream.close();
    current = 0;
}

MenuSystem::~MenuSystem() = default;

void MenuSystem::parseScript(ScriptReader& in) {
    // Each check stops at its first failure. Once fail has run, the reader yields only empty
    // words, so nothing after it could be read anyway.
    if (in.word() != "BQ_MENU_SYSTEM") {
        in.fail("Invalid File");
        return;
    }
    if (in.word() != "{") {
        in.fail("Syntax Error: Missing opening '{' after BQ_MENU_SYSTEM");
        return;
    }
    // The word after "{" names the picture sheet of the buttons; it goes through std::string so
    // the sprite gets a NUL-terminated name.
    const std::string_view sheet = in.word();
    buttonSheet = gfx::Sprite(std::string(sheet).c_str(), true);
    while (parseMenu(in)) ++menuCount;
    // Targets are checked only after every menu is read, because a "menu" item may open a menu
    // defined further down the script.
    if (!in.failed()) checkTargets(in);
}

bool MenuSystem::parseMenu(ScriptReader& in) {
    // False both at the closing "}" and on an error; the caller's loop tells them apart only
    // through in.failed(). At the end of the text the word is empty: it passes as a name, and the
    // missing '{' after it is what gets reported.
    std::string_view word = in.word();
    if (word == "}") return false;
    if (word == "{") {
        // Not the end of reading: the next check says what else is wrong.
        platform::reportFatal("Syntax Error: Missing menu name before opening '{'");
    }
    // Tested before menus[menuCount] is touched. The name in the message is cut to kMaxNameLength
    // characters with %.*s, since the word may be longer.
    if (menuCount == kMaxMenus) {
        in.fail("Menu script error: menu \"%.*s\" is one too many (a script holds at most %d menus)",
                int(std::min<size_t>(word.size(), kMaxNameLength)), word.data(), kMaxMenus);
        return false;
    }
    // The copy and terminator below depend on this length limit.
    if (!in.fitsName(word)) return false;
    Menu& menu = menus[menuCount];
    std::memcpy(menu.name, word.data(), word.size());
    menu.name[word.size()] = '\0';

    if (in.word() != "{") {
        in.fail("Syntax Error: Missing opening '{' after menu name");
        return false;
    }

    word = in.word();
    // Either one of the four alignments or "xylocation". The word after "xylocation" is always
    // read; when it is an alignment it replaces the Center default.
    int alignment = keywordNumber(kAlignments, word);
    if (equalsNoCase(word, "xylocation")) {
        menu.xyLocation = true;
        alignment = int(Alignment::Center);
        const int second = keywordNumber(kAlignments, in.word());
        if (second >= 0) alignment = second;
    }
    if (alignment < 0) {
        in.fail("Syntax Error: You must specify an alignment: left,center,right,horizontal or xylocation");
        return false;
    }
    menu.alignment = Alignment(alignment);

    // Items run until "}". An empty word at the end of the text matches no type and fails.
    for (;;) {
        word = in.word();
        if (word == "}") break;
        const int type = keywordNumber(kItemTypes, word);
        if (type < 0) {
            // The message names seven of the nine types, as it always has: "plaintext" and
            // "singleselect" are read all the same.
            in.fail(
                "Syntax Error: You must specify a menu item type: option, menu, toggle, texttoggle, slide, "
                "progressbar or multiselect");
            return false;
        }
        if (menu.itemCount == kMaxItems) {
            in.fail("Menu script error: menu \"%s\" has more than %d items (a menu holds at most %d)", menu.name,
                    kMaxItems, kMaxItems);
            return false;
        }
        MenuItem& item = menu.items[menu.itemCount];
        item.type = ItemType(type);
        // The count grows only after the item is read without error, so a failed item is never
        // counted.
        if (!parseItem(in, menu, item)) return false;
        ++menu.itemCount;
    }

    for (int i = 0; i < menu.itemCount; ++i) menu.items[i].selected = -1;
    // An xylocation menu keeps the positions given in the script. Other menus are laid out here
    // under the index menuCount, which the caller increments only after this returns true.
    if (!menu.xyLocation) layoutMenu(menuCount);
    return true;
}

bool MenuSystem::parseItem(ScriptReader& in, Menu& menu, MenuItem& item) {
    // Every item starts with a quoted name. What follows depends on the type and must come in
    // exactly this order, and most position fields appear only in xylocation menus.
    in.name(item.name);
    const bool xy = menu.xyLocation;
    switch (item.type) {
    case ItemType::Option:
        if (xy) readButton(in, item);
        break;
    case ItemType::Menu:
        // The menu this item opens. It is only checked against the menus once the whole script is
        // read.
        in.name(item.target);
        if (xy) readButton(in, item);
        break;
    case ItemType::Toggle:
        // The first picture is required, the second may be "-1". The xylocation fields here have
        // one region and no pressed region, unlike readButton.
        item.picture = in.picture(true);
        item.secondPicture = in.picture(false);
        if (xy) {
            item.x = in.number();
            item.y = in.number();
            item.hoverSource = in.region();
            item.hitRect = in.box();
        }
        break;
    case ItemType::Slide:
        item.trackPicture = in.picture(false);
        item.knobPicture = in.picture(true);
        if (xy) {
            item.hitRect = in.box();
            // The drag area is derived from the hit box rather than read: knobArea widens it by
            // the knob's size.
            item.dragRect = knobArea(item.hitRect, item.knobPicture);
        }
        break;
    case ItemType::TextToggle:
        in.name(item.texts[0]);
        in.name(item.texts[1]);
        if (xy) {
            item.x = in.number();
            item.y = in.number();
            item.normalSource = in.region();
            item.normalSourceOn = in.region();
            item.hoverSource = in.region();
            item.pressedSource = in.region();
            item.hoverSourceOn = in.region();
            item.pressedSourceOn = in.region();
            item.hitRect = in.box();
        }
        break;
    case ItemType::PlainText:
        if (xy) item.hitRect = in.box();
        break;
    case ItemType::ProgressBar:
        if (xy) {
            item.x = in.number();
            item.y = in.number();
            item.picture = in.picture(true);
            item.secondPicture = in.picture(false);
        }
        break;
    // Both list types read their boxes whether or not the menu is xylocation.
    case ItemType::MultiSelect:
        item.picture = in.picture(false);
        item.knobPicture = in.picture(true);
        in.name(item.listLabel);
        item.hitRect = in.box();
        item.dragRect = in.box();
        item.scrollUpRect = in.box();
        item.scrollDownRect = in.box();
        break;
    case ItemType::SingleSelect:
        in.name(item.listLabel);
        item.hitRect = in.box();
        item.scrollUpRect = in.box();
        item.scrollDownRect = in.box();
        break;
    }
    // Run-time state starts fresh once the fields are read. The value starts at 0 for items whose
    // isList() is true and at 100 for the rest.
    item.state = 0;
    item.glowLevel = 0.0f;
    item.glowSpeed = 0.0f;
    item.hovered = false;
    item.pressed = false;
    item.enabled = true;
    item.value = item.isList() ? 0 : 100;
    // The reads above are not checked one by one; a single failure anywhere leaves the reader
    // failed, and that is the answer.
    return !in.failed();
}

// A menu item that opens no menu would leave the player nowhere.
void MenuSystem::checkTargets(ScriptReader& in) {
    // Stops at the first item whose target findMenu cannot find; a later fail would not be
    // reported anyway.
    for (int m = 0; m < menuCount; ++m) {
        for (int i = 0; i < menus[m].itemCount; ++i) {
            const MenuItem& item = menus[m].items[i];
            if (item.type != ItemType::Menu || findMenu(item.target) >= 0) continue;
            in.fail("Menu script error: item \"%s\" of menu \"%s\" opens \"%s\", which is not a menu of the script",
                    item.name, menus[m].name, item.target);
            return;
        }
    }
}

}  // namespace menu
