#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_device.h"

namespace platform {

// The sound card through SDL. open fails quietly when there is none; SDL's own audio thread
// then never exists and the game simply has no sound.
class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override;
    bool open(int rate, Render render, void* user) override;
    void close() override;
    Status status() const override { return device_ != 0 ? Status::Open : Status::Closed; }

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    Render render_ = nullptr;
    void* user_ = nullptr;
};

std::unique_ptr<AudioDevice> makeSdlAudioDevice();

}  // namespace platform
