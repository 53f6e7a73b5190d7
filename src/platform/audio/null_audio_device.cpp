#include "platform/audio/null_audio_device.h"

namespace platform {

bool NullAudioDevice::open(int rate, Render render, void* user) {
    ++openAttempts_;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return false;
    }
    render_ = render;
    user_ = user;
    rate_ = rate;
    return true;
}

void NullAudioDevice::close() {
    render_ = nullptr;
    user_ = nullptr;
    rate_ = 0;
}

std::vector<int16_t> NullAudioDevice::pull(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0);
    if (render_ != nullptr && frames > 0) render_(user_, out.data(), frames);
    return out;
}

}  // namespace platform
