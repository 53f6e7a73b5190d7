// Lookups, navigation and the values the application reads and sets by name.
#include <cmath>
#include <cstring>
#include <utility>

#include "menu/menu_system.h"

namespace menu {

// Exact, case-sensitive match against the stored name; with duplicate names the first menu wins.
int MenuSystem::findMenu(std::string_view name) const {
    for (int i = 0; i < menuCount; ++i)
        if (name == menus[i].name) return i;
    return -1;
}

// Only the current menu is searched, so an item of another menu gives -1.
int MenuSystem::findItem(std::string_view name) const {
    const Menu& menu = currentMenu();
    for (int i = 0; i < menu.itemCount; ++i)
        if (name == menu.items[i].name) return i;
    return -1;
}

// An unknown name gives -1, which never equals a valid current index.
bool MenuSystem::isCurrentMenu(std::string_view name) const { return findMenu(name) == current; }

int MenuSystem::selectMenu(std::string_view name) {
    const int index = findMenu(name);
    // An unknown name leaves the current menu as it was.
    if (index >= 0) current = index;
    return index;
}

MenuItem* MenuSystem::findItemIn(std::string_view menu, std::string_view item) {
    // The const lookup is shared so both overloads find the same item.
    return const_cast<MenuItem*>(std::as_const(*this).findItemIn(menu, item));
}

const MenuItem* MenuSystem::findItemIn(std::string_view menu, std::string_view item) const {
    const int m = findMenu(menu);
    if (m < 0) return nullptr;
    // The menu is resolved first; only its items are compared, so the same item name in two menus
    // is told apart by the menu.
    for (int i = 0; i < menus[m].itemCount; ++i)
        if (item == menus[m].items[i].name) return &menus[m].items[i];
    return nullptr;
}

MenuItem* MenuSystem::findCurrentItem(std::string_view item) {
    const int i = findItem(item);
    return i < 0 ? nullptr : &currentMenu().items[i];
}

float MenuSystem::sliderValue(std::string_view item) const {
    const int i = findItem(item);
    // -1 marks a missing or non-slide item, apart from the real range 0..100.
    if (i < 0 || currentMenu().items[i].type != ItemType::Slide) return -1.0f;
    return float(currentMenu().items[i].value);
}

float MenuSystem::sliderValue(std::string_view menu, std::string_view item) const {
    const MenuItem* found = findItemIn(menu, item);
    if (found == nullptr || found->type != ItemType::Slide) return -1.0f;
    return float(found->value);
}

void MenuSystem::setSliderValue(std::string_view menu, std::string_view item, float value) {
    MenuItem* found = findItemIn(menu, item);
    // Progress bars can be set here, but sliderValue reads only slides. For example, 150.7 stores
    // 100, -3 stores 0 and 42.9 stores 42.
    if (found == nullptr || (found->type != ItemType::Slide && found->type != ItemType::ProgressBar)) return;
    // Dragging never leaves 0..100 either; anything else (or NaN) would be no position at all.
    found->value = std::isnan(value) ? 0 : int32_t(std::fmin(std::fmax(value, 0.0f), 100.0f));
}

int MenuSystem::toggleState(std::string_view item) const { return toggleState(current, item); }

int MenuSystem::toggleState(int menuIndex, std::string_view item) const {
    // A bad index reads as 0, like an unknown or stateless item, so toggleOn reports such items as
    // on.
    if (menuIndex < 0 || menuIndex >= menuCount) return 0;
    const Menu& menu = menus[menuIndex];
    for (int i = 0; i < menu.itemCount; ++i)
        if (item == menu.items[i].name) return menu.items[i].hasState() ? menu.items[i].state : 0;
    return 0;
}

void MenuSystem::setToggleState(std::string_view item, int state) {
    // Only the current menu is searched here, unlike setToggle, which takes a menu name.
    MenuItem* found = findCurrentItem(item);
    // A text toggle picks its label by the state, so only 0 and 1 exist.
    if (found != nullptr && found->hasState()) found->state = state != 0 ? 1 : 0;
}

void MenuSystem::setToggle(std::string_view menu, std::string_view item, bool on) {
    MenuItem* found = findItemIn(menu, item);
    // On is state 0, so the flag is inverted.
    if (found != nullptr && found->hasState()) found->state = on ? 0 : 1;
}

void MenuSystem::disableItem(std::string_view menu, std::string_view item) {
    if (MenuItem* found = findItemIn(menu, item)) found->enabled = false;
}

void MenuSystem::enableItem(std::string_view menu, std::string_view item) {
    if (MenuItem* found = findItemIn(menu, item)) found->enabled = true;
}

bool MenuSystem::wasActivated(std::string_view item) {
    const int i = findItem(item);
    // The flag is indexed by the item's place in the current menu; reading it clears it, so a
    // click is reported once.
    if (i < 0 || !activated[i]) return false;
    activated[i] = false;
    return true;
}

bool MenuSystem::addListEntry(std::string_view menu, std::string_view item, std::string_view text) {
    MenuItem* found = findItemIn(menu, item);
    // Length is checked before the table is allocated, so a rejected text never creates one. At
    // most 63 characters leave room for the terminator in the 64-byte field.
    if (found == nullptr || !found->isList() || text.size() > size_t(kMaxNameLength)) return false;
    if (!found->list) found->list = std::make_unique<ListEntries>();
    ListEntries& list = *found->list;
    // Once all 1024 slots are used, entries are refused.
    if (list.count == kMaxListEntries) return false;
    ListEntry& entry = list.entries[list.count++];
    std::memcpy(entry.text, text.data(), text.size());
    entry.text[text.size()] = '\0';
    entry.present = true;
    entry.checked = false;
    return true;
}

void MenuSystem::clearList(std::string_view menu, std::string_view item) {
    MenuItem* found = findItemIn(menu, item);
    if (found == nullptr || !found->isList()) return;
    // Dropping the table frees every entry. Scroll position and selection are reset so they cannot
    // point past the entries added next.
    found->list.reset();
    found->value = 0;
    found->selected = -1;
}

namespace {

ListEntry* entryOf(MenuItem* item, int entry) {
    // A null item is accepted so callers can pass findItemIn's result directly. The bound is the
    // entries added so far, not the table size.
    if (item == nullptr || !item->list || entry < 0 || entry >= item->list->count) return nullptr;
    return &item->list->entries[entry];
}

}  // namespace

void MenuSystem::setListEntryPresent(std::string_view menu, std::string_view item, int entry, bool present) {
    if (ListEntry* e = entryOf(findItemIn(menu, item), entry)) e->present = present;
}

void MenuSystem::setListEntryChecked(std::string_view menu, std::string_view item, int entry, bool checked) {
    if (ListEntry* e = entryOf(findItemIn(menu, item), entry)) e->checked = checked;
}

bool MenuSystem::listEntryChecked(std::string_view menu, std::string_view item, int entry) const {
    // The cast only lets the shared helper be reused; the entry is just read.
    const ListEntry* e = entryOf(const_cast<MenuItem*>(findItemIn(menu, item)), entry);
    return e != nullptr && e->checked;
}

int MenuSystem::listSelection(std::string_view menu, std::string_view item) const {
    const MenuItem* found = findItemIn(menu, item);
    return found != nullptr && found->isList() ? found->selected : -1;
}

void MenuSystem::setListSelection(std::string_view menu, std::string_view item, int entry) {
    MenuItem* found = findItemIn(menu, item);
    if (found == nullptr || !found->isList()) return;
    // An index outside the added entries clears the selection rather than keeping the old one.
    found->selected = entryOf(found, entry) != nullptr ? entry : -1;
}

}  // namespace menu
