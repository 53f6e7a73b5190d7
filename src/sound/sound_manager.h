#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"

namespace sound {

// The game's only door to sound: the sound list, one sample per effect, the music (a tracker
// module whose orders are the tunes, or a stream) and the two master volumes. Sounds are named
// by their path as the list writes it. When the sound system can't start, the manager is
// disabled and every call returns at once.
class SoundManager {
public:
    static constexpr int kMaxEntries = 50;
    static constexpr int kNameLength = 128;
    static constexpr int kChannels = 32;
    // The sound card, which the platform opens in the background and retries.
    SoundManager();
    // Any output; tests pass a null device and pull the mix from it.
    explicit SoundManager(platform::AudioDevice& device);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The device may still be opening when this returns: every call is taken as if it were
    // there, and heard once it is.
    void init(int mixRate);
    // Once a frame: when the device turned out not to be there, the manager becomes disabled.
    void followDevice();
    void shutdown();
    bool loadList(const char* path);

    int find(const char* name) const;
    int play(int index);
    int playByName(const char* name) { return play(find(name)); }
    int playLooped(int index);
    int playLoopedByName(const char* name) { return playLooped(find(name)); }
    void stop(int index);
    void stopByName(const char* name) { stop(find(name)); }
    void stopChannel(int channel);
    void setChannelPaused(int channel, bool paused);
    int musicOrder();
    void setMusicOrder(int order);
    void setVolumes(float effects, float music);
    void pauseMusic();
    void resumeMusic();
    void pauseAll();
    void resumeAll();
    void setEffectsEnabled(bool on);
    void setLoopsEnabled(bool on);

    platform::Mixer& mixer() { return mixer_; }

    uint8_t disabled = 0;
    int32_t count = 0;
    char names[kMaxEntries][kNameLength] = {};
    platform::AudioSample* samples[kMaxEntries] = {};
    platform::AudioModule* module = nullptr;
    platform::AudioStream* stream = nullptr;
    int32_t musicChannel = -1;
    uint8_t musicIsModule = 0;
    uint8_t musicIsStream = 0;
    uint8_t looped[kMaxEntries] = {};
    uint8_t loopsOn = 1;
    uint8_t effectsOn = 1;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    void releaseLoaded();
    void loadEntry(int index);
    void applyMusicVolume();

    std::unique_ptr<platform::AudioDevice> ownedDevice_;
    platform::Mixer mixer_;
};

}  // namespace sound
