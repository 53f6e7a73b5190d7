/*
 * Holds the three screen buffers and draws into whichever one `target` points at, or into a
 * sprite. `width`, `height` and the clip follow that target, while the private screen size stays
 * fixed. Two rectangle lists drive present(): dirty areas, which are sent and then restored from
 * `background`, and present areas, which are only sent. Whole-buffer copies always move
 * `bufferBytes`, the screen size, whatever the target is.
 */
#include "gfx/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gfx/sprite.h"
#include "platform/display.h"

namespace gfx {

namespace {

// Aligned for the vector blitters; one spare row so that paired copies at the last pixel
// never leave the buffer.
uint32_t* allocateBuffer(int width, int height) {
    // One row more than the screen. For example, 640 x 480 allocates 640 * 481 pixels, all
    // starting black with alpha 0.
    const std::size_t count = std::size_t(width) * std::size_t(height + 1);
    auto* buffer = static_cast<uint32_t*>(::operator new[](count * sizeof(uint32_t), std::align_val_t{64}));
    std::fill_n(buffer, count, 0u);
    return buffer;
}

// Memory from the aligned operator new[] must be freed with the same alignment.
void freeBuffer(uint32_t* buffer) { ::operator delete[](buffer, std::align_val_t{64}); }

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    // The test is strict, so rectangles that only touch do not merge. For example, {0,0,10,10} and
    // {10,0,5,5} fail at 10 < 10.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

platform::Rect boundingBox(const platform::Rect& a, const platform::Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return platform::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The first entry that overlaps absorbs the rectangle; otherwise it is appended. A full list
// grows its last entry instead, so no area is ever dropped.
void addToList(platform::Rect* list, int& count, const platform::Rect& r) {
    // Merging uses only the first match. A grown entry is not checked again against later entries,
    // so entries may overlap one another.
    for (int i = 0; i < count; ++i) {
        if (overlaps(list[i], r)) {
            list[i] = boundingBox(list[i], r);
            return;
        }
    }
    if (count < Surface::kMaxRects) {
        list[count++] = r;
        return;
    }
    // Reached only when the list is full (count == kMaxRects), so count - 1 is a valid index.
    list[count - 1] = boundingBox(list[count - 1], r);
}

}  // namespace

Surface::Surface(platform::Display* attached, int w, int h)
    : width(w), height(h), pixelCount(w * h), bufferBytes(w * h * 4), screenWidth_(w), screenHeight_(h) {
    background = allocateBuffer(w, h);
    frame = allocateBuffer(w, h);
    saved = allocateBuffer(w, h);
    target = frame;
    // resetClip reads width and height, so it runs after they are set in the initialiser list.
    resetClip();
    dirtyTracking = true;
    invalidateAll();
    // Copies the black frame into the background, so the first restores after present() bring back
    // black.
    frameToBackground();
    // With no display the default 8-8-8 masks stay.
    setDisplay(attached);
}

Surface::~Surface() {
    freeBuffer(background);
    freeBuffer(frame);
    freeBuffer(saved);
}

void Surface::setDisplay(platform::Display* attached) {
    display = attached;
    if (display == nullptr) return;
    redMask = display->redMask, redShift = display->redShift;
    greenMask = display->greenMask, greenShift = display->greenShift;
    blueMask = display->blueMask, blueShift = display->blueShift;
}

void Surface::targetBackground() { target = background; }
void Surface::targetFrame() { target = frame; }
void Surface::targetSaved() { target = saved; }

// width, height and the clip now describe the sprite. Call restoreScreenSize before drawing into a
// screen buffer again, because the targetX methods do not change the size.
void Surface::targetSprite(Sprite& sprite) {
    target = sprite.pixels;
    width = sprite.width;
    height = sprite.height;
    resetClip();
}

void Surface::restoreScreenSize() {
    width = screenWidth_;
    height = screenHeight_;
    resetClip();
}

void Surface::copyBackgroundTo(uint32_t* destination) const {
    // destination must hold bufferBytes bytes. The spare row is never copied.
    std::memcpy(destination, background, std::size_t(bufferBytes));
}
void Surface::setBackground(const uint32_t* source) { std::memcpy(background, source, std::size_t(bufferBytes)); }
void Surface::setFrame(const uint32_t* source) { std::memcpy(frame, source, std::size_t(bufferBytes)); }
void Surface::frameToBackground() { std::memcpy(background, frame, std::size_t(bufferBytes)); }
void Surface::backgroundToSaved() { std::memcpy(saved, background, std::size_t(bufferBytes)); }
void Surface::savedToFrame() { std::memcpy(frame, saved, std::size_t(bufferBytes)); }
void Surface::savedToBackground() { std::memcpy(background, saved, std::size_t(bufferBytes)); }

void Surface::resetClip() { clip = platform::EdgeRect{0, 0, width, height}; }

// Only the lower edges are clamped on the left and top. For example, on 640 x 480, setClip(-5, 10,
// 700, 300) gives left 0, top 10, right 640 and bottom 300.
void Surface::setClip(int x0, int y0, int x1, int y1) {
    clip.left = std::max(x0, 0);
    clip.top = std::max(y0, 0);
    clip.right = std::clamp(x1, 0, width);
    clip.bottom = std::clamp(y1, 0, height);
}

void Surface::setDirtyTracking(bool on) { dirtyTracking = on; }

void Surface::invalidateAll() {
    // Uses the screen size even while a sprite is the target. The present list is emptied because
    // the single whole-screen dirty entry covers it.
    dirtyRects[0] = platform::Rect{0, 0, screenWidth_, screenHeight_};
    dirtyCount = 1;
    presentCount = 0;
}

void Surface::addDirtyRect(int x, int y, int w, int h) {
    // While tracking is off, present() marks the whole screen anyway, so a single area here would
    // add nothing.
    if (!dirtyTracking || w <= 0 || h <= 0) return;
    addToList(dirtyRects, dirtyCount, platform::Rect{x, y, w, h});
}

void Surface::addPresentRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    addToList(presentRects, presentCount, platform::Rect{x, y, w, h});
}

void Surface::clear(int r, int g, int b) {
    // Only the current target's own pixels: a sprite target is smaller than the screen.
    if (target != nullptr) std::fill_n(target, std::size_t(width) * std::size_t(height), packRgb(r, g, b));
    // Also marks the whole screen dirty when the target is a sprite.
    invalidateAll();
}

}  // namespace gfx
