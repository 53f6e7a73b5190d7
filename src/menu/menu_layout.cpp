// Text menus: the items placed as lines of labels inside the area, centred as a block.
#include <algorithm>

#include "menu/menu_system.h"

namespace menu {

// Without a font every text-menu line is 0 high, so the hit rectangles laid out below collapse to
// zero height.
int MenuSystem::lineHeight() const { return font != nullptr ? font->lineHeight() : 0; }

int MenuSystem::labelWidth(const MenuItem& item) const { return font != nullptr ? font->textWidth(item.label()) : 0; }

void MenuSystem::setArea(int x, int y, int width, int height, bool force) {
    // Compared before the fields are overwritten; force lays the menus out again even when the
    // area is unchanged.
    const bool changed = x != areaX || y != areaY || width != areaWidth || height != areaHeight;
    areaX = x;
    areaY = y;
    areaWidth = width;
    areaHeight = height;
    if (!changed && !force) return;
    for (int i = 0; i < menuCount; ++i)
        if (!menus[i].xyLocation) layoutMenu(i);
}

void MenuSystem::layoutMenu(int index) {
    // The bound is kMaxMenus, not menuCount, so a slot past the read menus is still laid out;
    // picture menus keep the rectangles from their script line.
    if (index < 0 || index >= kMaxMenus || menus[index].xyLocation) return;
    Menu& menu = menus[index];
    const int h = lineHeight();
    const int h2 = font != nullptr ? font->halfLine() : 0;
    const bool horizontal = menu.alignment == Alignment::Horizontal;

    // The block is centred on the area's middle. For example, areaY 0, areaHeight 480, 5 items and
    // h 20 give 240 - (5/2)*20 = 200, since the item count is halved in integers.
    menu.anchorY = areaY + areaHeight / 2;
    if (!horizontal) menu.anchorY -= (menu.itemCount / 2) * h;
    switch (menu.alignment) {
    case Alignment::Left: menu.anchorX = areaX + 5; break;
    case Alignment::Center: menu.anchorX = areaX + areaWidth / 2; break;
    case Alignment::Right: menu.anchorX = areaX + areaWidth - 5; break;
    case Alignment::Horizontal: {
        int total = 0;
        for (int i = 0; i < menu.itemCount; ++i) total += labelWidth(menu.items[i]);
        // The gaps share out what the labels leave of the width.
        menu.spacing = menu.itemCount > 0 ? (areaWidth - total) / menu.itemCount : 0;
        // For example, areaX 0, areaWidth 600 and three labels totalling 300 give spacing 100 and
        // anchorX 50 + 300 - 150 - 150 = 50. The last label then ends at 550, leaving 50 on each
        // side. Labels wider than the area make spacing negative.
        menu.anchorX = menu.spacing / 2 + areaX + areaWidth / 2 - menu.spacing * menu.itemCount / 2 - total / 2;
        break;
    }
    }

    int px = menu.anchorX;
    int py = menu.anchorY;
    int slideExtra = 0;
    for (int i = 0; i < menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        // Lists keep the rectangles their script line gives them.
        if (item.isList()) continue;
        const int width = labelWidth(item);
        const int t = item.markAllowance();
        EdgeBox& hit = item.hitRect;
        // The line is centred on py by the font's half line.
        hit.y0 = py - h2;
        hit.y1 = hit.y0 + h;
        switch (menu.alignment) {
        case Alignment::Left: hit.x0 = px; break;
        // The label and its mark allowance are centred together on anchorX.
        case Alignment::Center: hit.x0 = px - t / 2 - width / 2; break;
        case Alignment::Right: hit.x0 = areaX + areaWidth - 5 - t - width; break;
        case Alignment::Horizontal: hit.x0 = px; break;
        }
        // In a horizontal menu the mark allowance is left out of the hit width, and px steps by
        // the label width alone.
        hit.x1 = hit.x0 + width + (horizontal ? 0 : t);

        if (item.type == ItemType::Slide) {
            const int tw = item.trackPicture.width;
            const int th = item.trackPicture.height;
            EdgeBox& track = item.dragRect;
            switch (menu.alignment) {
            case Alignment::Left: track.x0 = hit.x0; break;
            case Alignment::Center: track.x0 = px - tw / 2; break;
            case Alignment::Right: track.x0 = hit.x1 - tw; break;
            case Alignment::Horizontal: track.x0 = hit.x0 + width / 2 - tw / 2; break;
            }
            track.x1 = track.x0 + tw;
            // The track sits 4 below the label's hit rectangle, so it is not part of the clickable
            // label.
            track.y0 = hit.y1 + 4;
            track.y1 = track.y0 + th;
            if (!horizontal) {
                // Each slide in a vertical menu pushes the following lines down by its track
                // height plus 8.
                py += th + 8;
                slideExtra += th + 8;
            }
        }
        if (horizontal) {
            px += width + menu.spacing;
        } else {
            py += h;
        }
    }

    // The tracks under slide labels make the block taller; keep it centred.
    const int shift = slideExtra / 2;
    // All rectangles are already set, so with no slides nothing moves.
    if (shift == 0) return;
    menu.anchorY -= shift;
    for (int i = 0; i < menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        if (item.isList()) continue;
        item.hitRect.y0 -= shift;
        item.hitRect.y1 -= shift;
        item.dragRect.y0 -= shift;
        item.dragRect.y1 -= shift;
    }
}

}  // namespace menu
