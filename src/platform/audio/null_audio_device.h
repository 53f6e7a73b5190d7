#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_device.h"

namespace platform {

// A device with no sound card behind it: nothing is pulled until a test asks for frames.
class NullAudioDevice final : public AudioDevice {
public:
    bool open(int rate, Render render, void* user) override;
    void close() override;
    Status status() const override;

    // The next `count` opens fail, as a busy or missing device would.
    void failNextOpens(int count) { failuresLeft_ = count; }
    int openAttempts() const { return openAttempts_; }
    bool isOpen() const { return render_ != nullptr && !opening_; }
    // From now on an open answers at once and stays Opening, pulling nothing, until
    // finishOpening says how it went, as a card found only after a while would.
    void openLate() { late_ = true; }
    void finishOpening(bool opened);
    int rate() const { return rate_; }

    // Mixes the next `frames` frames: interleaved stereo, silence while closed.
    std::vector<int16_t> pull(int frames);

private:
    Render render_ = nullptr;
    void* user_ = nullptr;
    int rate_ = 0;
    int failuresLeft_ = 0;
    int openAttempts_ = 0;
    bool late_ = false;
    bool opening_ = false;
};

}  // namespace platform
