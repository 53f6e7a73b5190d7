#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace platform {

// The player's sound card as the game opens it: SDL's device, opened in the background so that
// the window never waits for the drivers, and tried kSoundCardAttempts times,
// kSoundCardRetryDelayMs apart, before the game goes on without sound.
inline constexpr int kSoundCardAttempts = 11;
inline constexpr int kSoundCardRetryDelayMs = 100;

std::unique_ptr<AudioDevice> makeSoundCard();

}  // namespace platform
