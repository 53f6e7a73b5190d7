#pragma once

#include <cstdint>

namespace platform {

// Where the mixed sound goes. A device pulls 16-bit interleaved stereo frames through the
// render callback: a real device from its own thread, the null device from the caller's.
class AudioDevice {
public:
    using Render = void (*)(void* user, int16_t* stereo, int frames);
    enum class Status { Closed, Opening, Open };

    virtual ~AudioDevice() = default;
    // Starts pulling at `rate` frames per second; false when no output can be opened. A device
    // that opens in the background answers true at once and is Opening until it knows.
    virtual bool open(int rate, Render render, void* user) = 0;
    // Once this returns, no render call is running and none follows.
    virtual void close() = 0;
    // Closed also after an open that failed in the background. Any thread may ask.
    virtual Status status() const = 0;
};

}  // namespace platform
