#pragma once

// MenuSystem: the game's menus, read from a script at start-up and run from the frame loop.
// The class spans several files:
//   script_parser.cpp  construction, the script grammar and its errors
//   menu_values.cpp    lookups, navigation, item values, list entries
//   menu_layout.cpp    the area and the layout of text menus
//   menu_input.cpp     hover, buttons, grabbing, dragging, clicks
//   menu_draw.cpp      picture menus and text menus
//   menu_lists.cpp     multiselect and singleselect lists (input and drawing)

#include <cstdint>
#include <string_view>

#include "gfx/bitmap_font.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "menu/menu_tables.h"
#include "platform/screen.h"

namespace menu {

class ScriptReader;

// Where a menu sits on screen: the top-left of the panel it is drawn in, or (0, 0). Picture
// menus are placed relative to it; text menus are laid out in screen coordinates and ignore it.
struct Origin {
    int x = 0;
    int y = 0;
};

class MenuSystem {
public:
    // Reads the script at scriptPath from the built-in files. A syntax error is reported through
    // reportFatal; the menus read completely before it stay usable. The font draws text items
    // and is not owned; it may be null when no menu shows text.
    MenuSystem(gfx::BitmapFont* font, const char* scriptPath);
    ~MenuSystem();
    MenuSystem(const MenuSystem&) = delete;
    MenuSystem& operator=(const MenuSystem&) = delete;

    // Lookups and navigation; names compare case-sensitively. Unknown names give -1.
    int findMenu(std::string_view name) const;
    int findItem(std::string_view name) const;  // in the current menu
    bool isCurrentMenu(std::string_view name) const;
    int selectMenu(std::string_view name);  // item flags are kept

    // Item values. Unknown menus or items change nothing; reads give -1 (sliders) or 0.
    float sliderValue(std::string_view item) const;
    float sliderValue(std::string_view menu, std::string_view item) const;
    void setSliderValue(std::string_view menu, std::string_view item, float value);  // slides, progress bars
    int toggleState(std::string_view item) const;
    int toggleState(int menuIndex, std::string_view item) const;
    void setToggleState(std::string_view item, int state);
    // A toggle is on in state 0, the state that shows its first picture (the mark) and the first
    // text; scripts draw their toggles that way round. Read and set it as on or off here.
    bool toggleOn(int menuIndex, std::string_view item) const { return toggleState(menuIndex, item) == 0; }
    void setToggle(std::string_view menu, std::string_view item, bool on);
    void disableItem(std::string_view menu, std::string_view item);
    void enableItem(std::string_view menu, std::string_view item);
    // True once after the item of the current menu was clicked.
    bool wasActivated(std::string_view item);

    // List entries (multiselect, singleselect). addListEntry is false when the item is no list,
    // its kMaxListEntries entries are taken or the text is longer than kMaxNameLength.
    bool addListEntry(std::string_view menu, std::string_view item, std::string_view text);
    void clearList(std::string_view menu, std::string_view item);
    void setListEntryPresent(std::string_view menu, std::string_view item, int entry, bool present);
    void setListEntryChecked(std::string_view menu, std::string_view item, int entry, bool checked);
    bool listEntryChecked(std::string_view menu, std::string_view item, int entry) const;
    int listSelection(std::string_view menu, std::string_view item) const;  // -1 none
    void setListSelection(std::string_view menu, std::string_view item, int entry);

    // Per frame: draw, then updateHover and update, then read wasActivated.
    void draw(float dt, gfx::Surface& surface, Origin origin, float opacity);
    void updateHover(int mouseX, int mouseY, Origin origin);
    // released: the left button came up this frame; held: down and already down before;
    // pressedNow: it went down this frame. 1 when an item was clicked (not slides, not
    // "scrollup"/"scrolldown") or a menu item opened its menu.
    int update(int mouseX, int mouseY, Origin origin, bool released, bool held, bool pressedNow, float dt);

    // The screen area text menus are laid out in; lays them out again when it changed or when
    // forced.
    void setArea(int x, int y, int width, int height, bool force);
    void layoutMenu(int index);

    Menu& currentMenu() { return menus[current]; }
    const Menu& currentMenu() const { return menus[current]; }

    gfx::Sprite buttonSheet;
    Menu menus[kMaxMenus];
    int32_t menuCount = 0;
    gfx::BitmapFont* font;
    int32_t areaWidth = platform::kScreenWidth, areaHeight = platform::kScreenHeight, areaX = 0, areaY = 0;
    int32_t current = 0;
    bool activated[kMaxItems] = {};
    bool buttonWasHeld = false;
    int32_t pressX = 0, pressY = 0;
    float scrollTimer = 0.0f;

private:
    void parseScript(ScriptReader& in);
    bool parseMenu(ScriptReader& in);
    bool parseItem(ScriptReader& in, Menu& menu, MenuItem& item);
    void checkTargets(ScriptReader& in);

    MenuItem* findItemIn(std::string_view menu, std::string_view item);
    const MenuItem* findItemIn(std::string_view menu, std::string_view item) const;
    MenuItem* findCurrentItem(std::string_view item);

    int lineHeight() const;
    int labelWidth(const MenuItem& item) const;

    void drawPictureMenu(gfx::Surface& surface, const Menu& menu, Origin origin, float opacity);
    void drawPictureItem(gfx::Surface& surface, const Menu& menu, const MenuItem& item, Origin origin, float opacity);
    void drawTextMenu(float dt, gfx::Surface& surface, Menu& menu, float opacity);
    void drawTextSlide(gfx::Surface& surface, const MenuItem& item, float opacity);

    // Lists (menu_lists.cpp).
    int rowHeight() const;
    int visibleRows(const MenuItem& item) const;
    // How far the first visible row can move: present entries beyond the visible rows.
    int listSpan(const MenuItem& item) const;
    void clickListRow(MenuItem& item, int x, int y);
    void pressListButtons(MenuItem& item, int x, int y, bool released, bool pressedNow);
    void dragListThumb(MenuItem& item, int y);
    void drawList(gfx::Surface& surface, const MenuItem& item, Origin origin, float opacity);
};

}  // namespace menu
