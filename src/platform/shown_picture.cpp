/*
 * Keeps a copy of the picture last handed to the screen, so that a present can send only the areas
 * whose bytes really changed. reset sizes the copy and marks it unknown, and showAll fills it from
 * a whole picture. takeChanged clips each reported area to the picture, compares it row by row
 * with the copy, updates the copy and returns the areas that differed. Until showAll has run,
 * every area counts as changed.
 */
#include "platform/shown_picture.h"

#include <algorithm>
#include <cstring>

namespace platform {

void ShownPicture::reset(int width, int height, int bytesPerPixel) {
    // Negative sizes become 0, which gives an empty copy.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    bytesPerPixel_ = std::max(bytesPerPixel, 0);
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(bytesPerPixel_), 0);
    known_ = false;
}

void ShownPicture::release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = bytesPerPixel_ = 0;
    known_ = false;
}

void ShownPicture::showAll(const uint8_t* picture, int pitch) {
    const size_t row = size_t(width_) * size_t(bytesPerPixel_);
    for (int y = 0; y < height_; ++y) std::memcpy(&pixels_[size_t(y) * row], picture + size_t(y) * size_t(pitch), row);
    known_ = true;
}

bool ShownPicture::takeArea(const uint8_t* picture, int pitch, const Rect& area) {
    const size_t shownPitch = size_t(width_) * size_t(bytesPerPixel_);
    const size_t bytes = size_t(area.w) * size_t(bytesPerPixel_);
    const size_t left = size_t(area.x) * size_t(bytesPerPixel_);
    const auto shownRow = [&](int y) { return &pixels_[size_t(y) * shownPitch + left]; };
    const auto newRow = [&](int y) { return picture + size_t(y) * size_t(pitch) + left; };
    int y = area.y;
    // Compare only until the first row that differs; from there on the rows are copied. Before
    // anything was shown every area is news.
    if (known_)
        while (y < area.y + area.h && std::memcmp(shownRow(y), newRow(y), bytes) == 0) ++y;
    // Every row matched, so the area is left out of the result and the copy is unchanged.
    if (y == area.y + area.h) return false;
    for (; y < area.y + area.h; ++y) std::memcpy(shownRow(y), newRow(y), bytes);
    return true;
}

int ShownPicture::takeChanged(const uint8_t* picture, int pitch, const Rect* areas, int count, Rect* out) {
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        const Rect& a = areas[i];
        // Clipped in 64-bit arithmetic, so x + w cannot overflow. For example, {x=-5, y=10, w=20,
        // h=8} on a picture 640 wide becomes {0, 10, 15, 8}. Areas left with no width or height
        // are skipped.
        const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
        const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(a.x) + a.w, width_));
        const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(a.y) + a.h, height_));
        if (x1 <= x0 || y1 <= y0) continue;
        const Rect area{x0, y0, x1 - x0, y1 - y0};
        // out needs room for count areas. It is filled in order and holds only the areas that
        // changed.
        if (takeArea(picture, pitch, area)) out[changed++] = area;
    }
    return changed;
}

}  // namespace platform
