#include "platform/audio/sound_card.h"

#include "platform/audio/background_audio_device.h"
#include "platform/audio/sdl_audio_device.h"

namespace platform {
namespace {

// Owns the card and its background opener; the opener goes first, as it uses the card.
class SoundCard final : public AudioDevice {
public:
    bool open(int rate, Render render, void* user) override { return opener_.open(rate, render, user); }
    void close() override { opener_.close(); }
    Status status() const override { return opener_.status(); }

private:
    std::unique_ptr<AudioDevice> card_ = makeSdlAudioDevice();
    BackgroundAudioDevice opener_{*card_, kSoundCardAttempts, kSoundCardRetryDelayMs};
};

}  // namespace

std::unique_ptr<AudioDevice> makeSoundCard() { return std::make_unique<SoundCard>(); }

}  // namespace platform
