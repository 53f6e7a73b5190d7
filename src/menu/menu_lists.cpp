// Lists: a multiselect shows rows of entries with check marks and a scroll bar; a singleselect
// shows one entry and steps through them with two buttons. Only present entries are shown, and
// rows and the first visible row (`value`) count present entries only.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "menu/menu_system.h"

namespace menu {

namespace {

// Scroll buttons step at most this often.
constexpr float kScrollDelay = 0.1f;

int presentCount(const MenuItem& item) {
    if (!item.list) return 0;
    const ListEntry* entries = item.list->entries;
    return int(std::count_if(entries, entries + item.list->count, [](const ListEntry& e) { return e.present; }));
}

// Index of the n-th present entry (from 0), or -1.
int nthPresent(const MenuItem& item, int n) {
    if (!item.list || n < 0) return -1;
    for (int i = 0; i < item.list->count; ++i)
        if (item.list->entries[i].present && n-- == 0) return i;
    return -1;
}

// The next present entry after `from` in direction `step` (+1 or -1), wrapping; -1 if none.
int stepPresent(const ListEntries& list, int from, int step) {
    int i = (from >= 0 && from < list.count) ? from : (step > 0 ? -1 : list.count);
    for (int k = 0; k < list.count; ++k) {
        i += step;
        if (i >= list.count) i = 0;
        if (i < 0) i = list.count - 1;
        if (list.entries[i].present) return i;
    }
    return -1;
}

// Entry texts are file names: a multiselect shows them up to the extension, a singleselect up
// to the first underscore.
std::string_view textUpTo(const char* text, char stop) {
    const std::string_view whole(text);
    return whole.substr(0, whole.find(stop));
}

}  // namespace

// The step between rows is the font's line step.
int MenuSystem::rowHeight() const { return std::max(1, lineHeight() + 2); }

int MenuSystem::visibleRows(const MenuItem& item) const { return std::max(0, item.hitRect.height() / rowHeight()); }

int MenuSystem::listSpan(const MenuItem& item) const { return std::max(0, presentCount(item) - visibleRows(item)); }

void MenuSystem::clickListRow(MenuItem& item, int x, int y) {
    if (!item.hitRect.contains(x, y)) return;
    const int row = (y - item.hitRect.y0) / rowHeight();
    if (row >= visibleRows(item)) return;
    const int entry = nthPresent(item, item.value + row);
    if (entry < 0) return;
    const int checkWidth = item.picture.empty() ? item.hitRect.width() : item.picture.width;
    if (x < item.hitRect.x0 + checkWidth) {
        item.list->entries[entry].checked = !item.list->entries[entry].checked;
        item.selected = entry;
    } else if (item.selected == entry && std::string_view(item.name) == "backgrounds") {
        item.selected = -1;
    } else {
        item.selected = entry;
    }
}

void MenuSystem::pressListButtons(MenuItem& item, int x, int y, bool released, bool pressedNow) {
    if (item.type == ItemType::SingleSelect) {
        if (!released || !item.list) return;
        if (item.scrollUpRect.contains(x, y)) {
            item.selected = stepPresent(*item.list, item.selected, +1);
        } else if (item.scrollDownRect.contains(x, y)) {
            item.selected = stepPresent(*item.list, item.selected, -1);
        }
        return;
    }
    if (!pressedNow && !released) return;
    const int span = listSpan(item);
    int step = 0;
    if (item.scrollUpRect.contains(x, y)) {
        step = -1;
    } else if (item.scrollDownRect.contains(x, y) && span > 0) {
        step = 1;
    }
    if (step == 0 || scrollTimer < kScrollDelay) return;
    scrollTimer = 0.0f;
    item.value = std::clamp(item.value + step, 0, span);
}

void MenuSystem::dragListThumb(MenuItem& item, int y) {
    const EdgeBox& bar = item.dragRect;
    if (bar.height() <= 0) return;
    const float fraction = std::clamp(float(int64_t(y) - bar.y0) / float(bar.height()), 0.0f, 1.0f);
    item.value = int32_t(fraction * float(listSpan(item)));
}

void MenuSystem::drawList(gfx::Surface& surface, const MenuItem& item, Origin origin, float opacity) {
    const EdgeBox& hit = item.hitRect;
    if (item.type == ItemType::SingleSelect) {
        if (font == nullptr || !item.list || item.selected < 0 || item.selected >= item.list->count) return;
        font->drawText(textUpTo(item.list->entries[item.selected].text, '_'), hit.centreX() + origin.x,
                       hit.centreY() + origin.y, gfx::BitmapFont::kAlignCentre);
        return;
    }

    const gfx::Sprite& thumb = item.knobPicture;
    if (!thumb.empty()) {
        const EdgeBox& bar = item.dragRect;
        const int span = listSpan(item);
        const int travel = span > 0 ? int(int64_t(item.value) * (bar.height() - thumb.height) / span) : 0;
        surface.blitAlphaFaded(&thumb, bar.x0 + origin.x, bar.y0 + travel + origin.y, opacity);
    }
    if (font == nullptr) return;

    const platform::EdgeRect previousClip = surface.clip;
    surface.setClip(hit.x0 + origin.x, hit.y0 + origin.y, hit.x1 + origin.x, hit.y1 + origin.y);
    const int rowH = rowHeight();
    const int checkWidth = item.picture.width;
    const int grey = int(opacity * 255.0f);
    for (int row = 0; row < visibleRows(item); ++row) {
        const int entry = nthPresent(item, item.value + row);
        if (entry < 0) break;
        const ListEntry& e = item.list->entries[entry];
        const int x = hit.x0 + origin.x;
        const int y = hit.y0 + row * rowH + origin.y;
        if (e.checked && !item.picture.empty())
            surface.blitAlphaFaded(&item.picture, x, y + (rowH - item.picture.height) / 2, opacity);
        font->drawText(textUpTo(e.text, '.'), x + checkWidth + 2, y + rowH / 2, gfx::BitmapFont::kAlignLeft);
        if (entry == item.selected) surface.dottedFrameRect(x, y, hit.width(), rowH, grey, grey, grey);
    }
    surface.clip = previousClip;
}

}  // namespace menu
