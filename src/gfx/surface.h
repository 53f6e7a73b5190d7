#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace platform {
class Display;
}

namespace gfx {

class Sprite;

// The software render target: three 640 x 480 buffers (background, frame, saved), a drawing
// target, a clip rectangle and two dirty-rectangle lists. present() sends the changed areas of
// `frame` to the Display and restores them from `background`.
//
// The methods are spread over several files, marked "see" at each group below: surface.cpp
// (set-up, targets, copies, clipping, dirty areas), surface_present.cpp, and blit_*.cpp for the
// drawing; the row kernels the hot blitters share are in blit_kernels.h.
class Surface {
public:
    static constexpr int kMaxRects = 512;

    Surface(platform::Display* display, int width, int height);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // see surface.cpp, down to clear().
    // Display attachment (after a mode switch): copies the new masks and shifts.
    void setDisplay(platform::Display* display);

    // Targets.
    void targetBackground();
    void targetFrame();
    void targetSaved();
    void targetSprite(Sprite& sprite);
    void restoreScreenSize();

    // Whole-buffer copies.
    void copyBackgroundTo(uint32_t* destination) const;
    void setBackground(const uint32_t* source);
    void setFrame(const uint32_t* source);
    void frameToBackground();
    void backgroundToSaved();
    void savedToFrame();
    void savedToBackground();

    // Clipping.
    void resetClip();
    void setClip(int x0, int y0, int x1, int y1);

    // Dirty areas.
    void setDirtyTracking(bool on);
    void invalidateAll();
    void addDirtyRect(int x, int y, int w, int h);
    void addPresentRect(int x, int y, int w, int h);

    void clear(int r, int g, int b);

    // see surface_present.cpp. A present that finds the display without an output reports it
    // through reportFatal, once.
    void present();
    void presentAll();

    // Drawing (blitters and effects).
    static uint32_t packRgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
    // see blit_fill.cpp
    void fillRect(int x, int y, int w, int h, int r, int g, int b);
    void fillRectAlpha(int x, int y, int w, int h, int r, int g, int b, float o);
    void frameRect(int x, int y, int w, int h, int r, int g, int b);
    void dottedFrameRect(int x, int y, int w, int h, int r, int g, int b);
    // see blit_sprite.cpp
    void blit(const Sprite* sprite, int x, int y);
    void blitRegion(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h);
    void blitAlpha(const Sprite* sprite, int x, int y);
    void blitRegionAlpha(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h);
    void blitAlphaFaded(const Sprite* sprite, int x, int y, float o);
    void blitRegionAlphaFaded(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, float o);
    // see blit_scaled.cpp
    void blitScaled(const Sprite* sprite, int x, int y, float s);
    // see blit_rotated.cpp
    void blitRotated(const Sprite* sprite, float cx, float cy, float angle, float o, float s);
    // see blit_dodge.cpp
    void blitBrightened(const Sprite* sprite, int x, int y, float o);
    void dodge(const Sprite* sprite, int x, int y);
    void dodgeFaded(const Sprite* sprite, int x, int y, float o);
    void dodgeRegion(const Sprite* sprite, int x, int y, int sx, int sy, int w, int h, int level);
    // see blit_cross_fade.cpp
    void crossFade(float t);

    // Fields (read by the drawing code and by tests).
    uint32_t* background = nullptr;
    uint32_t* frame = nullptr;
    uint32_t* saved = nullptr;
    uint32_t* target = nullptr;
    int width = 0;
    int height = 0;
    int pixelCount = 0;
    int bufferBytes = 0;
    bool dirtyTracking = true;
    platform::Rect dirtyRects[kMaxRects];
    int dirtyCount = 0;
    platform::Rect presentRects[kMaxRects];
    int presentCount = 0;
    int redMask = 0xFF0000, redShift = 16;
    int greenMask = 0xFF00, greenShift = 8;
    int blueMask = 0xFF, blueShift = 0;
    platform::Display* display = nullptr;
    platform::EdgeRect clip{};  // x0 = left, y0 = top, x1 = right, y1 = bottom; right and bottom exclusive

private:
    // Once per Surface: the first present that finds no output ends the game.
    void reportOutputGone();

    // The screen buffers' size, which width and height return to after drawing into a sprite.
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool outputGoneReported_ = false;
};

}  // namespace gfx
