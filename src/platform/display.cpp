/*
 * Opens a 640 x 480 output on a VideoBackend and learns its pixel format from the backend's
 * channel masks. It also gathers the back-buffer areas changed since the last flip. init chooses
 * windowed or fullscreen creation, and both close any open output first. For 15, 16 or 24 bits it
 * briefly locks the back buffer to read the masks. noteChanged collects rectangles that flip
 * passes to the backend and then clears, unless the frame was lost.
 */
#include "platform/display.h"

#include <algorithm>

namespace platform {

Display::Display(platform::VideoBackend& backend) : backend_(backend) {}

Display::~Display() { Display::release(); }

int Display::init(int w, int h, int depth, bool wantWindowed) {
    redMask = 0xFF0000, redShift = 16;
    greenMask = 0xFF00, greenShift = 8;
    blueMask = 0xFF, blueShift = 0;
    width = w;
    height = h;
    bitsPerPixel = depth;
    int result = wantWindowed ? createWindowed(w, h) : createFullscreen(w, h, depth);
    if (result < 0) return result;
    // A 32-bit output keeps the 8-8-8 masks set above.
    if (bitsPerPixel == 15 || bitsPerPixel == 16 || bitsPerPixel == 24) {
        if (lockBackBuffer() == nullptr) return kDisplayInvalid;
        int shifts[3];
        int widths[3];
        const uint32_t masks[3] = {backend_.redMask(), backend_.greenMask(), backend_.blueMask()};
        for (int c = 0; c < 3; ++c) maskShiftAndWidth(masks[c], shifts[c], widths[c]);
        unlockBackBuffer();
        // Each mask is rebuilt from its shift and width. A red mask of 0xF800 gives shift 11 and
        // width 5, and ((1 << 5) - 1) << 11 is 0xF800 again.
        redShift = shifts[0], redMask = ((1 << widths[0]) - 1) << shifts[0];
        greenShift = shifts[1], greenMask = ((1 << widths[1]) - 1) << shifts[1];
        blueShift = shifts[2], blueMask = ((1 << widths[2]) - 1) << shifts[2];
        // The channel widths sum to the depth: 5-6-5 gives 16, and 5-5-5 gives 15, which is stored
        // as 16.
        bitsPerPixel = widths[0] + widths[1] + widths[2];
        if (bitsPerPixel == 15) bitsPerPixel = 16;
    }
    return kDisplayOk;
}

int Display::createFullscreen(int w, int h, int depth) {
    release();
    // Any depth other than 16 or 32 is asked for as 16.
    if (depth != 16 && depth != 32) depth = 16;
    // A mode refused at 32 bits falls back to 16 silently.
    if (!backend_.open(false, w, h, depth) && !backend_.open(false, w, h, 16)) return kDisplayInvalid;
    bitsPerPixel = backend_.bitsPerPixel();
    windowed = false;
    updateScreenRect();
    return kDisplayOk;
}

int Display::createWindowed(int w, int h) {
    release();
    // Uses the depth already stored, which init sets before calling: 15 or 16 opens at 16 bits,
    // anything else at 32.
    const int depth = bitsPerPixel == 16 || bitsPerPixel == 15 ? 16 : 32;
    if (!backend_.open(true, w, h, depth)) return kDisplayInvalid;
    windowed = true;
    updateScreenRect();
    return kDisplayOk;
}

void Display::release() {
    unlockBackBuffer();
    if (backend_.isOpen()) backend_.close();
    // Areas noted for the output just closed are dropped.
    changedCount_ = 0;
}

uint8_t* Display::lockBackBuffer() {
    if (!backend_.isOpen()) return nullptr;
    bits = backend_.lock(pitch);
    locked = bits != nullptr;
    return bits;
}

void Display::unlockBackBuffer() {
    if (!locked) return;
    backend_.unlock();
    locked = false;
    bits = nullptr;
}

void Display::noteChanged(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (changedCount_ < kMaxChangedRects) {
        changed_[changedCount_++] = Rect{x, y, w, h};
        return;
    }
    // Out of slots: grow the last entry to cover the area rather than lose it.
    Rect& last = changed_[kMaxChangedRects - 1];
    const int right = std::max(last.x + last.w, x + w);
    const int bottom = std::max(last.y + last.h, y + h);
    last.x = std::min(last.x, x);
    last.y = std::min(last.y, y);
    last.w = right - last.x;
    last.h = bottom - last.y;
}

int Display::flip() {
    if (!backend_.isOpen()) return kDisplayInvalid;
    const int result = backend_.present(changed_, changedCount_);
    // A dropped frame's areas are still in the back buffer: they go out with the next flip.
    if (result != kDisplayLost) changedCount_ = 0;
    return result;
}

void Display::updateScreenRect() { screenRect = backend_.screenRect(); }

// Counts the zero bits below the lowest set bit, then the run of set bits above them. 0x07E0 gives
// shift 5 and width 6, and a zero mask gives 0 and 0.
void Display::maskShiftAndWidth(uint32_t mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++bits;
    }
}

}  // namespace platform
