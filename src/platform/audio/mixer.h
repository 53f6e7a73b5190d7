#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"

namespace platform {

struct AudioSample;
struct AudioModule;
struct AudioStream;

// The game's sound library: effect channels, one music module at a time and an optional music
// stream, mixed to 16-bit stereo at the rate given to init and handed to an AudioDevice.
//
// Everything is called from the game thread except render, which the device calls, possibly
// from its own thread. Both sides share the channel and module state under one short lock;
// decoding, allocation and freeing happen outside it, on the game thread, so render never
// allocates or waits for more than a game-thread call's bookkeeping.
//
// Channel handles carry a generation, so a handle kept after its sound ended never touches
// the next sound given the same channel.
class Mixer {
public:
    static constexpr int kMaxChannels = 32;
    static constexpr int kMaxModules = 4;
    static constexpr int kMaxVolume = 255;
    // Frames mixed per step of render; longer pulls are mixed in several steps.
    static constexpr int kBlockFrames = 512;

    explicit Mixer(AudioDevice& device);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the device at mixRate with `channels` effect channels (at most kMaxChannels); on
    // failure nothing stays open. An open mixer is closed first.
    bool init(int mixRate, int channels);
    // Closes the device and frees every sample, module and stream still loaded.
    void close();
    bool isOpen() const { return rate_ != 0; }
    // Open here while the device may still be Opening: everything is kept and mixed once it is.
    AudioDevice::Status deviceStatus() const { return device_.status(); }
    int mixRate() const { return rate_; }

    // Ogg Vorbis, decoded and converted to the mix rate now, once. Null when refused or closed.
    AudioSample* loadSample(const void* data, size_t size);
    void freeSample(AudioSample* sample);
    // Taken by the channel when it starts, so a sound already playing keeps its mode.
    void setSampleLooping(AudioSample* sample, bool looping);
    // On the lowest free channel, unpaused, full volume. -1 when every channel is busy.
    int playSound(AudioSample* sample);
    void stopSound(int channel);
    void setPaused(int channel, bool paused);
    void setAllPaused(bool paused);
    // 0..255.
    void setVolume(int channel, int volume);
    bool isPlaying(int channel) const;
    // Scales every effect channel (not the music stream's): 0..255.
    void setSfxMasterVolume(int volume);

    // Any format libopenmpt reads; it repeats forever once played. Null when refused or closed.
    AudioModule* loadModule(const void* data, size_t size);
    void freeModule(AudioModule* module);
    // From the very start: order 0, the song's own speed, tempo and volumes.
    void playModule(AudioModule* module);
    void stopModule(AudioModule* module);
    void setModulePaused(AudioModule* module, bool paused);
    int moduleOrder(AudioModule* module) const;
    void setModuleOrder(AudioModule* module, int order);
    void setModuleMasterVolume(AudioModule* module, int volume);

    // RIFF WAVE or MPEG audio, found by content, decoded now and looping when played. Channel 0
    // is kept for it while it is open. Null when refused or closed.
    AudioStream* openStream(const void* data, size_t size);
    // Starts it from the beginning on channel 0 and returns that channel.
    int playStream(AudioStream* stream, bool paused);
    void stopStream(AudioStream* stream);
    void closeStream(AudioStream* stream);

    // Mixes the next `frames` frames into `stereo` (silence when closed).
    void render(int16_t* stereo, int frames);

private:
    struct Channel {
        const int16_t* pcm = nullptr;  // null while the channel is free
        size_t frames = 0;
        int pcmChannels = 1;
        size_t position = 0;
        uint32_t generation = 0;
        int volume = kMaxVolume;
        bool looping = false;
        bool paused = false;
        bool music = false;  // the stream: not scaled by the effects master volume
    };

    static void renderThunk(void* user, int16_t* stereo, int frames);
    Channel* channelFor(int handle);
    const Channel* channelFor(int handle) const;
    int start(int index, const AudioSample* sample, const AudioStream* stream, bool looping, bool paused);
    void mixChannel(Channel& channel, int frames);
    void mixModules(int frames);
    void releaseAll();

    AudioDevice& device_;
    int rate_ = 0;
    int channelCount_ = 0;
    mutable std::mutex mutex_;
    std::array<Channel, kMaxChannels> channels_{};
    std::array<AudioModule*, kMaxModules> modules_{};
    int sfxMasterVolume_ = kMaxVolume;
    uint32_t nextGeneration_ = 1;
    // Owned here; only the game thread adds or removes.
    std::vector<std::unique_ptr<AudioSample>> samples_;
    std::vector<std::unique_ptr<AudioModule>> ownedModules_;
    std::vector<std::unique_ptr<AudioStream>> streams_;
    // Mixing scratch, kept here so render never allocates.
    std::array<int32_t, kBlockFrames * 2> accumulator_{};
    std::array<int16_t, kBlockFrames * 2> moduleBlock_{};
};

}  // namespace platform
