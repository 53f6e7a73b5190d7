#pragma once

// The fixed tables a menu script fills: menus, their items and the entries of list items.

#include <cstdint>
#include <memory>

#include "gfx/sprite.h"

namespace menu {

inline constexpr int kMaxMenus = 7;
inline constexpr int kMaxItems = 25;
inline constexpr int kMaxNameLength = 63;
inline constexpr int kNameSize = kMaxNameLength + 1;
inline constexpr int kMaxListEntries = 1024;
// Script numbers are screen positions and sheet regions; this keeps every sum made from them
// inside 32 bits.
inline constexpr int kMaxScriptNumber = 32767;

enum class ItemType : int32_t {
    Option,
    Menu,
    Toggle,
    Slide,
    TextToggle,
    PlainText,
    ProgressBar,
    MultiSelect,
    SingleSelect,
};

enum class Alignment : int32_t { Left, Center, Right, Horizontal };

// A region of the button sheet; one given as "-1" values has no size and draws nothing.
struct SheetRegion {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool present() const { return width > 0 && height > 0; }
    bool operator==(const SheetRegion&) const = default;
};

// Screen rectangle by its edges. The edges themselves are outside: a pointer exactly on the
// border of two neighbouring items belongs to neither.
struct EdgeBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(int x, int y) const { return x0 < x && x < x1 && y0 < y && y < y1; }
    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
    // Halves taken separately, so the sum never leaves the range of its two edges.
    int32_t centreX() const { return (x0 >> 1) + (x1 >> 1); }
    int32_t centreY() const { return (y0 >> 1) + (y1 >> 1); }
    bool operator==(const EdgeBox&) const = default;
};

struct ListEntry {
    char text[kNameSize] = {};
    bool present = false;
    bool checked = false;
};

struct ListEntries {
    int32_t count = 0;
    ListEntry entries[kMaxListEntries];
};

struct MenuItem {
    ItemType type = ItemType::Option;
    char name[kNameSize] = {};
    char target[kNameSize] = {};
    char texts[2][kNameSize] = {};
    char listLabel[kNameSize] = {};
    int32_t x = 0, y = 0;
    SheetRegion hoverSource, pressedSource;
    SheetRegion hoverSourceOn, pressedSourceOn;
    SheetRegion normalSource, normalSourceOn;
    EdgeBox hitRect;
    EdgeBox dragRect;
    EdgeBox scrollUpRect, scrollDownRect;
    gfx::Sprite picture;
    gfx::Sprite secondPicture;
    gfx::Sprite knobPicture;
    gfx::Sprite trackPicture;
    int32_t state = 0;
    int32_t value = 100;
    int32_t selected = -1;
    float glowLevel = 0.0f;
    float glowSpeed = 0.0f;
    bool hovered = false;
    bool pressed = false;
    bool enabled = true;
    bool grabbed = false;
    // Made when the first entry is added; items that are not lists never carry one.
    std::unique_ptr<ListEntries> list;

    bool isList() const { return type == ItemType::MultiSelect || type == ItemType::SingleSelect; }
    bool hasState() const { return type == ItemType::Toggle || type == ItemType::TextToggle; }
    // Room a text-menu toggle keeps beside its label for the wider of its two marks.
    int markAllowance() const {
        if (type != ItemType::Toggle) return 0;
        return (picture.width > secondPicture.width ? picture.width : secondPicture.width) + 5;
    }
    // What a text menu prints for this item.
    const char* label() const { return type == ItemType::TextToggle ? texts[state != 0] : name; }
};

struct Menu {
    char name[kNameSize] = {};
    Alignment alignment = Alignment::Left;
    bool xyLocation = false;
    int32_t itemCount = 0;
    int32_t anchorX = 0, anchorY = 0;
    int32_t spacing = 0;
    MenuItem items[kMaxItems];
};

// The line a slide's value is measured along: the track itself in a picture menu, the track
// picture under the label in a text menu. Drawing and dragging both use it.
inline const EdgeBox& slideTrack(const Menu& menu, const MenuItem& item) {
    return menu.xyLocation ? item.hitRect : item.dragRect;
}

}  // namespace menu
