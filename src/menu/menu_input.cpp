// Pointer and button handling: hover glow, pressing, grabbing and dragging, clicks.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "menu/menu_system.h"

namespace menu {

namespace {

int32_t slideValueAt(const EdgeBox& track, int x) {
    const int64_t length = int64_t(track.x1) - track.x0;
    if (length <= 0) return x > track.x0 ? 100 : 0;
    const float fraction = float(int64_t(x) - track.x0) / float(length);
    return int32_t(std::clamp(fraction * 100.0f, 0.0f, 100.0f));
}

bool isScrollButton(const MenuItem& item) {
    return std::string_view(item.name) == "scrollup" || std::string_view(item.name) == "scrolldown";
}

}  // namespace

void MenuSystem::updateHover(int mouseX, int mouseY, Origin origin) {
    Menu& menu = currentMenu();
    if (menu.xyLocation) {
        mouseX -= origin.x;
        mouseY -= origin.y;
    }
    for (int i = 0; i < menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        const bool inside = item.hitRect.contains(mouseX, mouseY);
        if (inside && item.glowSpeed <= 0.0f && item.enabled) {
            item.glowLevel = 0.0f;
            item.glowSpeed = 5.0f;
            item.hovered = true;
        } else if (item.glowSpeed != 0.0f && !inside && item.enabled) {
            item.glowSpeed = -1.0f;
            item.hovered = false;
        }
        // A disabled item ignores the pointer, also one that was hovered when it was disabled.
        if (!inside || !item.enabled) item.hovered = false;
    }
}

int MenuSystem::update(int mouseX, int mouseY, Origin origin, bool released, bool held, bool pressedNow, float dt) {
    Menu& menu = currentMenu();
    if (menu.xyLocation) {
        mouseX -= origin.x;
        mouseY -= origin.y;
    }
    scrollTimer += dt;

    // A press and its release in one frame began where the release is.
    const bool pressSeen = buttonWasHeld;
    // Where the press began decides what it grabs, wherever the pointer has moved since.
    if ((pressedNow || held) && !buttonWasHeld) {
        pressX = mouseX;
        pressY = mouseY;
        buttonWasHeld = true;
    }
    if (!held && !pressedNow) buttonWasHeld = false;

    if (!held) {
        for (int i = 0; i < menu.itemCount; ++i) menu.items[i].grabbed = false;
    }
    const bool anyGrabbed =
        std::any_of(menu.items, menu.items + menu.itemCount, [](const MenuItem& item) { return item.grabbed; });
    if (held && !anyGrabbed) {
        for (int i = 0; i < menu.itemCount; ++i) {
            MenuItem& item = menu.items[i];
            const bool draggable = item.type == ItemType::Slide || item.type == ItemType::MultiSelect;
            if (draggable && item.enabled && item.dragRect.contains(pressX, pressY)) item.grabbed = true;
        }
    }

    std::fill(std::begin(activated), std::end(activated), false);
    for (int i = 0; i < menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        if (item.type == ItemType::MultiSelect && released && item.enabled) clickListRow(item, mouseX, mouseY);

        if (held && item.grabbed) {
            if (item.type == ItemType::Slide) {
                item.value = slideValueAt(slideTrack(menu, item), mouseX);
                return 0;
            }
            if (item.type == ItemType::MultiSelect && listSpan(item) > 0) {
                dragListThumb(item, mouseY);
                return 0;
            }
        }

        // A click on a slide's track puts the knob there, as a drag to that point would.
        if (released && item.type == ItemType::Slide && item.enabled && item.dragRect.contains(mouseX, mouseY) &&
            (!pressSeen || item.dragRect.contains(pressX, pressY)))
            item.value = slideValueAt(slideTrack(menu, item), mouseX);

        item.pressed = false;
        if (item.isList() && item.enabled) pressListButtons(item, mouseX, mouseY, released, pressedNow);
        if (item.type == ItemType::SingleSelect || !item.enabled || !item.hitRect.contains(mouseX, mouseY)) continue;
        item.pressed = true;
        if (pressedNow || held) continue;

        // The button is up over this item: coming up here is a click.
        if (released) activated[i] = true;
        if (released && item.type == ItemType::Menu) {
            const int target = findMenu(item.target);
            if (target >= 0) {
                current = target;
                std::fill(std::begin(activated), std::end(activated), false);
                for (int j = 0; j < menus[target].itemCount; ++j) menus[target].items[j].pressed = false;
                return 1;
            }
        }
        if (released && item.hasState()) {
            item.state = item.state == 0 ? 1 : 0;
            if (!menu.xyLocation) layoutMenu(current);  // the label may have changed width
        }
        // With the button up nothing is pressed, also below this item.
        for (int j = i; j < menu.itemCount; ++j) menu.items[j].pressed = false;
        return released && activated[i] && item.type != ItemType::Slide && !isScrollButton(item) ? 1 : 0;
    }
    return 0;
}

}  // namespace menu
