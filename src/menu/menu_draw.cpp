// Drawing the current menu: picture menus from the button sheet and item pictures, text menus
// as labels in the menu font with a hover glow.
#include <algorithm>
#include <cstdint>

#include "menu/menu_system.h"

namespace menu {

namespace {

// Horizontal has no font alignment of its own and falls back to left.
int fontAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left: return gfx::BitmapFont::kAlignLeft;
    case Alignment::Right: return gfx::BitmapFont::kAlignRight;
    case Alignment::Center: return gfx::BitmapFont::kAlignCentre;
    case Alignment::Horizontal: break;
    }
    return gfx::BitmapFont::kAlignLeft;
}

}  // namespace

void MenuSystem::draw(float dt, gfx::Surface& surface, Origin origin, float opacity) {
    // The font's opacity is set before the early return, so later text drawing uses it too. The
    // negated test also returns on NaN.
    if (font != nullptr) font->setOpacity(opacity);
    if (!(opacity > 0.0f)) return;
    Menu& menu = currentMenu();
    // xyLocation selects the picture layout, which draws from positions and the button sheet.
    // Otherwise labels are laid out from the menu's anchor.
    if (menu.xyLocation) {
        drawPictureMenu(surface, menu, origin, opacity);
    } else {
        drawTextMenu(dt, surface, menu, opacity);
    }
}

void MenuSystem::drawPictureMenu(gfx::Surface& surface, const Menu& menu, Origin origin, float opacity) {
    for (int i = 0; i < menu.itemCount; ++i) drawPictureItem(surface, menu, menu.items[i], origin, opacity);
}

// Regions are drawn at the item's position; pictures are centred on its active area whatever
// the menu's alignment, so a picture menu looks the same under every alignment word.
void MenuSystem::drawPictureItem(gfx::Surface& surface, const Menu& menu, const MenuItem& item, Origin origin,
                                 float opacity) {
    // Centre of the item's active area, moved by origin. Centred pictures and the slide knob are
    // placed from it.
    const int cx = item.hitRect.centreX() + origin.x;
    const int cy = item.hitRect.centreY() + origin.y;
    const auto region = [&](const SheetRegion& r) {
        // An absent region draws nothing, so a missing hover or pressed image just leaves the area
        // as it is.
        if (!r.present()) return;
        surface.blitRegionAlphaFaded(&buttonSheet, item.x + origin.x, item.y + origin.y, r.x, r.y, r.width, r.height,
                                     opacity);
    };
    const auto centred = [&](const gfx::Sprite& picture) {
        if (picture.empty()) return;
        surface.blitAlphaFaded(&picture, cx - picture.width / 2, cy - picture.height / 2, opacity);
    };

    switch (item.type) {
    case ItemType::Option:
    case ItemType::Menu:
        // Pressed wins over hovered. In the normal state nothing is drawn for these items.
        if (item.pressed) {
            region(item.pressedSource);
        } else if (item.hovered) {
            region(item.hoverSource);
        }
        break;
    case ItemType::Toggle:
        // A disabled toggle shows only its second picture, with no hover and no state.
        if (!item.enabled) {
            centred(item.secondPicture);
            break;
        }
        if (item.hovered) region(item.hoverSource);
        // The picture appears only in state 0. Any other state shows just the hover region, if
        // hovered.
        if (item.state == 0) centred(item.picture);
        break;
    case ItemType::TextToggle:
        if (!item.enabled) break;
        // State 0 takes the plain region set and any other state takes the "On" set. Within a set,
        // pressed wins over hovered, which wins over normal.
        if (item.state == 0) {
            region(item.pressed ? item.pressedSource : item.hovered ? item.hoverSource : item.normalSource);
        } else {
            region(item.pressed ? item.pressedSourceOn : item.hovered ? item.hoverSourceOn : item.normalSourceOn);
        }
        break;
    case ItemType::Slide: {
        centred(item.trackPicture);
        const gfx::Sprite& knob = item.knobPicture;
        if (knob.empty()) break;
        const int length = item.hitRect.width();
        // The knob moves value percent of the area's width from its left edge. For example, width
        // 200 and value 50 give travel 100, which puts the knob centre on cx. The 64-bit product
        // cannot overflow.
        const int travel = int(int64_t(item.value) * length / 100);
        // cx - length / 2 is the left edge of the area. The knob sits 4 pixels below centre.
        surface.blitAlphaFaded(&knob, cx - length / 2 - knob.width / 2 + travel, cy - knob.height / 2 + 4, opacity);
        break;
    }
    case ItemType::PlainText: {
        if (!item.enabled || font == nullptr) break;
        // Left and right menus hold their text to that edge of the area; others centre it.
        int x = cx;
        if (menu.alignment == Alignment::Left) x = item.hitRect.x0 + origin.x;
        if (menu.alignment == Alignment::Right) x = item.hitRect.x1 + origin.x;
        // Picture menus centre Horizontal text, whereas fontAlignment would align it left.
        const int align =
            menu.alignment == Alignment::Horizontal ? gfx::BitmapFont::kAlignCentre : fontAlignment(menu.alignment);
        font->drawText(item.name, x, cy, align);
        break;
    }
    case ItemType::ProgressBar: {
        const int x = item.x + origin.x;
        const int y = item.y + origin.y;
        if (!item.secondPicture.empty()) surface.blitAlphaFaded(&item.secondPicture, x, y, opacity);
        const gfx::Sprite& fill = item.picture;
        if (fill.empty()) break;
        // The clamp keeps the shown width inside the picture. For example, fill width 120 and
        // value 25 show 30 columns, value 150 shows all 120, and a negative value shows none.
        const int shown = std::clamp(int(int64_t(item.value) * fill.width / 100), 0, fill.width);
        surface.blitRegionAlphaFaded(&fill, x, y, 0, 0, shown, fill.height, opacity);
        break;
    }
    case ItemType::MultiSelect:
    // List items draw themselves in every menu layout.
    case ItemType::SingleSelect: drawList(surface, item, origin, opacity); break;
    }
}

void MenuSystem::drawTextMenu(float dt, gfx::Surface& surface, Menu& menu, float opacity) {
    const bool horizontal = menu.alignment == Alignment::Horizontal;
    const int align = fontAlignment(menu.alignment);
    // The right edge of the widest non-list item. Right-aligned toggle marks end on it, so all
    // marks line up in one column.
    int rightmost = 0;
    for (int i = 0; i < menu.itemCount; ++i) {
        if (!menu.items[i].isList()) rightmost = std::max(rightmost, menu.items[i].hitRect.x1);
    }

    int px = menu.anchorX;
    int py = menu.anchorY;
    for (int i = 0; i < menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        if (item.isList()) {
            // Lists are drawn with no offset and do not move the pen.
            drawList(surface, item, Origin{}, opacity);
            continue;
        }
        const char* label = item.label();
        const int width = labelWidth(item);
        int labelX = px;
        if (item.type == ItemType::Toggle) {
            const gfx::Sprite& mark = item.state == 0 ? item.picture : item.secondPicture;
            if (!mark.empty()) {
                // A right-aligned mark ends at the common right edge. Otherwise the mark follows
                // the label 5 pixels after its width.
                const int markX =
                    menu.alignment == Alignment::Right ? rightmost - mark.width : item.hitRect.x0 + width + 5;
                const int markY = item.hitRect.y0 + (item.hitRect.height() - mark.height) / 2;
                surface.blitAlphaFaded(&mark, markX, markY, opacity);
            }
            // Right and centred labels move left by the mark's allowance, all of it or half, to
            // make room for the mark.
            if (menu.alignment == Alignment::Right) labelX -= item.markAllowance();
            if (menu.alignment == Alignment::Center) labelX -= item.markAllowance() / 2;
        }
        if (font != nullptr) font->drawText(label, labelX, py, align);

        // The glow rises or falls by speed x dt and is capped at 0.5. The level is updated for
        // every item, even those that never show a glow.
        item.glowLevel = std::min(item.glowLevel + dt * item.glowSpeed, 0.5f);
        if (item.glowLevel <= 0.0f) {
            item.glowLevel = 0.0f;
            // A fade-out that reaches zero stops there. A positive speed is kept, so a glow that
            // is starting still rises.
            if (item.glowSpeed < 0.0f) item.glowSpeed = 0.0f;
        }
        const bool glows = item.type != ItemType::Toggle && item.type != ItemType::Slide && item.glowSpeed != 0.0f;
        // The level maps to at most int(0.5 * 255) = 127.
        if (glows && font != nullptr) font->drawTextGlow(label, labelX, py, align, int(item.glowLevel * 255.0f));

        if (item.type == ItemType::Slide) drawTextSlide(surface, item, opacity);

        if (horizontal) {
            // A horizontal row advances by the label width plus spacing. A vertical list advances
            // one line, and a slide also skips its track height and 8 more pixels.
            px += width + menu.spacing;
        } else if (item.type == ItemType::Slide) {
            py += lineHeight() + item.dragRect.height() + 8;
        } else {
            py += lineHeight();
        }
    }
}

// The track picture fills the slide's track box under the label; the knob is centred on the
// point of the track its value names, as in picture menus.
void MenuSystem::drawTextSlide(gfx::Surface& surface, const MenuItem& item, float opacity) {
    // The track box is used as given, with no origin offset, unlike picture menus.
    const EdgeBox& track = item.dragRect;
    if (!item.trackPicture.empty()) surface.blitAlphaFaded(&item.trackPicture, track.x0, track.y0, opacity);
    const gfx::Sprite& knob = item.knobPicture;
    if (knob.empty()) return;
    // For example, track width 150 and value 40 give travel 60, so the knob centre sits 60 pixels
    // from the track's left edge.
    const int travel = int(int64_t(item.value) * track.width() / 100);
    const int middle = track.y0 + track.height() / 2;
    surface.blitAlphaFaded(&knob, track.x0 + travel - knob.width / 2, middle - knob.height / 2, opacity);
}

}  // namespace menu
