#include <algorithm>
#include <cstring>

#include "gfx/covered_runs.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "platform/fatal.h"

namespace gfx {

namespace {

// One channel of a 16-bit pixel: the top `bits` bits of the 8-bit channel at `shift`.
struct ChannelPacking {
    int drop;   // 8 - bits
    int shift;  // position in the 16-bit pixel
    uint32_t mask;
};

ChannelPacking packingFor(int mask) {
    int shift = 0, bits = 0;
    platform::Display::maskShiftAndWidth(static_cast<uint32_t>(mask), shift, bits);
    bits = std::min(bits, 8);
    return ChannelPacking{8 - bits, shift, bits == 0 ? 0u : ((1u << bits) - 1) << shift};
}

struct Packing16 {
    ChannelPacking red, green, blue;

    // The back buffer holds bytes, not 16-bit objects: each pixel is stored with memcpy, which
    // compiles to a plain 16-bit store. Plain shifts and masks with loop-invariant counts, which
    // the compiler vectorises.
    void row(uint8_t* out, const uint32_t* in, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint32_t p = in[i];
            const uint32_t r = (((p >> 16) & 0xFF) >> red.drop) << red.shift;
            const uint32_t g = (((p >> 8) & 0xFF) >> green.drop) << green.shift;
            const uint32_t b = ((p & 0xFF) >> blue.drop) << blue.shift;
            const auto pixel = static_cast<uint16_t>((r & red.mask) | (g & green.mask) | (b & blue.mask));
            std::memcpy(out + std::size_t(i) * sizeof pixel, &pixel, sizeof pixel);
        }
    }
};

// The part of r inside the screen; false when nothing is left.
bool insideScreen(const platform::Rect& r, int screenW, int screenH, platform::Rect& out) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min<long long>(static_cast<long long>(r.x) + r.w, screenW);
    const int y1 = std::min<long long>(static_cast<long long>(r.y) + r.h, screenH);
    if (x1 <= x0 || y1 <= y0) return false;
    out = platform::Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Each pixel the rectangles cover, once, as runs of a row: fn(y, x0, x1).
template <typename Fn>
void forEachRun(const platform::Rect* rects, int count, Fn fn) {
    if (CoveredRuns::forEach(rects, count, fn)) return;
    for (int i = 0; i < count; ++i)
        for (int y = rects[i].y; y < rects[i].y + rects[i].h; ++y) fn(y, rects[i].x, rects[i].x + rects[i].w);
}

}  // namespace

// Without an output the game would run on behind a window that shows nothing, with nobody told.
void Surface::reportOutputGone() {
    if (outputGoneReported_) return;
    outputGoneReported_ = true;
    platform::reportFatal("The picture can no longer be shown. The program will now exit.");
}

void Surface::present() {
    if (!dirtyTracking) invalidateAll();
    for (int i = 0; i < dirtyCount; ++i) {
        const platform::Rect& r = dirtyRects[i];
        addPresentRect(r.x, r.y, r.w, r.h);
    }
    if (!dirtyTracking) dirtyCount = 0;

    if (display != nullptr) {
        uint8_t* bits = display->lockBackBuffer();
        if (bits != nullptr) {
            // Only the area both the frame and the back buffer cover.
            const int screenW = std::min(screenWidth_, display->width);
            const int screenH = std::min(screenHeight_, display->height);
            const int pitch = display->pitch;
            const bool sixteen = display->bitsPerPixel == 16;
            const Packing16 packing{packingFor(redMask), packingFor(greenMask), packingFor(blueMask)};
            platform::Rect shown[kMaxRects];
            int shownCount = 0;
            for (int i = 0; i < presentCount; ++i)
                if (insideScreen(presentRects[i], screenW, screenH, shown[shownCount])) ++shownCount;
            const auto copyRun = [&](int y, int x0, int x1) {
                const uint32_t* in = frame + std::size_t(y) * std::size_t(screenWidth_) + x0;
                uint8_t* row = bits + std::size_t(y) * std::size_t(pitch);
                if (sixteen) {
                    packing.row(row + std::size_t(x0) * 2, in, x1 - x0);
                } else {
                    std::memcpy(row + std::size_t(x0) * 4, in, std::size_t(x1 - x0) * 4);
                }
            };
            forEachRun(shown, shownCount, copyRun);
            for (int i = 0; i < shownCount; ++i) display->noteChanged(shown[i].x, shown[i].y, shown[i].w, shown[i].h);
            display->unlockBackBuffer();
        }
        // Also after a failed lock: the flip is what restores lost surfaces.
        if (display->flip() == platform::kDisplayInvalid) reportOutputGone();
    }
    presentCount = 0;

    if (dirtyTracking) {
        platform::Rect restored[kMaxRects];
        int restoredCount = 0;
        for (int i = 0; i < dirtyCount; ++i) {
            if (insideScreen(dirtyRects[i], screenWidth_, screenHeight_, restored[restoredCount])) ++restoredCount;
            addPresentRect(dirtyRects[i].x, dirtyRects[i].y, dirtyRects[i].w, dirtyRects[i].h);
        }
        forEachRun(restored, restoredCount, [&](int y, int x0, int x1) {
            const std::size_t offset = std::size_t(y) * std::size_t(screenWidth_) + std::size_t(x0);
            std::memcpy(frame + offset, background + offset, std::size_t(x1 - x0) * 4);
        });
        dirtyCount = 0;
    }
}

void Surface::presentAll() {
    dirtyRects[0] = platform::Rect{0, 0, screenWidth_, screenHeight_};
    dirtyCount = 1;
    presentCount = 0;
    present();
}

}  // namespace gfx
