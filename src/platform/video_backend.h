#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace platform {

// Both outputs keep their back buffer in one of two layouts: RGB565 at 16 bits, XRGB8888 else.
constexpr uint32_t redMaskFor(int bitsPerPixel) { return bitsPerPixel == 16 ? 0xF800u : 0xFF0000u; }
constexpr uint32_t greenMaskFor(int bitsPerPixel) { return bitsPerPixel == 16 ? 0x07E0u : 0x00FF00u; }
constexpr uint32_t blueMaskFor(int bitsPerPixel) { return bitsPerPixel == 16 ? 0x001Fu : 0x0000FFu; }

// Results of present() and of the Display's init, create and flip calls: 0 or a failure below.
inline constexpr int kDisplayOk = 0;
// The frame was dropped (the output lost its surface); the next present goes on normally.
inline constexpr int kDisplayLost = -2;
// No output could be made, none is open, or its back buffer could not be locked.
inline constexpr int kDisplayInvalid = -3;

// Where a Display's frames go: an SDL window with a streaming texture, or a headless recorder.
// The back buffer is a persistent CPU buffer in the display's pixel format; present() hands the
// rectangles copied since the last present to the output and shows the frame.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;

    // bitsPerPixel is 16 (RGB565) or 32 (XRGB8888). False when no output can be made.
    virtual bool open(bool windowed, int width, int height, int bitsPerPixel) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual int bitsPerPixel() const = 0;
    virtual uint32_t redMask() const = 0;
    virtual uint32_t greenMask() const = 0;
    virtual uint32_t blueMask() const = 0;

    // Null when the buffer cannot be locked.
    virtual uint8_t* lock(int& pitch) = 0;
    virtual void unlock() = 0;

    // Shows the back buffer. `changed` lists the areas written since the last present (an
    // output may upload only those). kDisplayOk, kDisplayLost when the frame was dropped, or
    // kDisplayInvalid when no output is open.
    virtual int present(const Rect* changed, int count) = 0;

    // Windowed: the client area in screen coordinates; fullscreen: the whole screen.
    virtual EdgeRect screenRect() const = 0;

    // The refresh rate of the screen showing the picture, in hertz; 0 when it is not known.
    virtual int refreshRate() const { return 0; }
};

}  // namespace platform
