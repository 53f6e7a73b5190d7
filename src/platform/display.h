#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "platform/video_backend.h"

namespace platform {

// The presentation layer under the Surface: a 640 x 480 frame at 16 or 32 bits, windowed or
// fullscreen, with a lockable back buffer. Realised over a platform::VideoBackend.
class Display {
public:
    static constexpr int kMaxChangedRects = 1024;

    explicit Display(platform::VideoBackend& backend);
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // These return kDisplayOk or a failure code (video_backend.h).
    int init(int width, int height, int bitsPerPixel, bool windowed);
    int createFullscreen(int width, int height, int bitsPerPixel);
    int createWindowed(int width, int height);
    virtual void release();

    uint8_t* lockBackBuffer();
    void unlockBackBuffer();
    // Tells the output that this area of the back buffer changed; the Surface calls it for every
    // rectangle it copies so an output can upload only those.
    void noteChanged(int x, int y, int w, int h);
    // kDisplayLost: the frame was dropped and its areas are sent again with the next flip.
    // kDisplayInvalid: there is no output to show anything on.
    int flip();
    void updateScreenRect();

    static void maskShiftAndWidth(uint32_t mask, int& shift, int& bits);

    EdgeRect screenRect{};
    bool windowed = false;
    int bitsPerPixel = 0;
    int redMask = 0xFF0000, redShift = 16;
    int greenMask = 0xFF00, greenShift = 8;
    int blueMask = 0xFF, blueShift = 0;
    int width = 0, height = 0;
    bool locked = false;
    int pitch = 0;
    uint8_t* bits = nullptr;

private:
    platform::VideoBackend& backend_;
    Rect changed_[kMaxChangedRects];
    int changedCount_ = 0;
};

}  // namespace platform
