/*
 * Keeps the render callback and rate handed to open and calls the callback only when pull asks, so
 * a test decides when mixing happens and how much. failNextOpens and openLate change how open
 * answers.
 */
#include "platform/audio/null_audio_device.h"

namespace platform {

bool NullAudioDevice::open(int rate, Render render, void* user) {
    // Counted before the failure check, so refused opens also show up in openAttempts.
    ++openAttempts_;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return false;
    }
    render_ = render;
    user_ = user;
    rate_ = rate;
    // With openLate set, status reports Opening and isOpen stays false, so pull returns silence
    // until finishOpening is called.
    opening_ = late_;
    return true;
}

void NullAudioDevice::finishOpening(bool opened) {
    if (!opening_) return;
    opening_ = false;
    // A failed late open drops the callback, which leaves the device Closed.
    if (!opened) close();
}

void NullAudioDevice::close() {
    render_ = nullptr;
    user_ = nullptr;
    rate_ = 0;
    opening_ = false;
}

AudioDevice::Status NullAudioDevice::status() const {
    if (opening_) return Status::Opening;
    return render_ != nullptr ? Status::Open : Status::Closed;
}

std::vector<int16_t> NullAudioDevice::pull(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0);
    if (isOpen() && frames > 0) render_(user_, out.data(), frames);
    return out;
}

}  // namespace platform
