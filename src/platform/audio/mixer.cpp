/*
 * Mixes effect samples, decoded music streams and tracker modules into 16-bit stereo for an
 * AudioDevice. The game thread loads, plays and frees items while the device's render callback
 * reads the channel and module tables; mutex_ guards those tables, and render holds it for a whole
 * callback. Items are owned by three vectors, and each public call checks its pointer against
 * them, so a pointer not owned is ignored. Playing fills a channel slot and returns a handle of
 * slot index plus generation, so a handle to a slot since reused finds nothing.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/audio/module_player.h"
#include "platform/audio/pcm.h"

namespace platform {

struct AudioSample {
    Pcm pcm;
    bool looping = false;
};

struct AudioModule {
    std::unique_ptr<ModulePlayer> player;
    bool playing = false;
    bool paused = false;
    int volume = Mixer::kMaxVolume;
};

struct AudioStream {
    Pcm pcm;
    int channel = -1;
};

namespace {

constexpr int kIndexBits = 8;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
// 22 generation bits above the 8 index bits make 30 bits, so a handle never reaches the sign bit.
constexpr uint32_t kGenerationLimit = 1u << 22;  // keeps handles positive ints
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
// Unity is 32768 so the mixing loops can apply a gain with a shift right by 15.
constexpr int kUnityGain = 1 << 15;
// A sample times the largest gain stays an int: the mixing loops multiply in int.
static_assert(int64_t{32768} * kUnityGain <= INT32_MAX);

// Volume 0..255 times master 0..255 as a gain of which kUnityGain is 1. The product of both
// volumes and the unity gain comes within 1 % of INT32_MAX, so it is taken in 64 bits.
int gainOf(int volume, int master) {
    constexpr int64_t kFull = int64_t{Mixer::kMaxVolume} * Mixer::kMaxVolume;
    // Rounded to nearest by adding half the divisor: volumes 255 and 255 give exactly 32768, while
    // 128 and 255 give 16448, which is 128/255 of unity.
    return static_cast<int>((int64_t{volume} * master * kUnityGain + kFull / 2) / kFull);
}

int clampVolume(int volume) { return std::clamp(volume, 0, Mixer::kMaxVolume); }

template <class T>
std::unique_ptr<T> takeOut(std::vector<std::unique_ptr<T>>& owned, T* item) {
    // The item comes back as a unique_ptr, so it is destroyed where the caller's temporary ends,
    // after any lock is gone.
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == item; });
    if (it == owned.end()) return nullptr;
    std::unique_ptr<T> found = std::move(*it);
    owned.erase(it);
    return found;
}

template <class T>
bool owns(const std::vector<std::unique_ptr<T>>& owned, const T* item) {
    return item != nullptr && std::any_of(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == item; });
}

}  // namespace

Mixer::Mixer(AudioDevice& device) : device_(device) {}

Mixer::~Mixer() { close(); }

bool Mixer::init(int mixRate, int channels) {
    close();
    // A refused rate or channel count leaves the mixer closed, since close has already run.
    if (mixRate < kMinRate || mixRate > kMaxRate || channels < 1 || channels > kMaxChannels) return false;
    {
        std::lock_guard lock(mutex_);
        rate_ = mixRate;
        channelCount_ = channels;
        channels_ = {};
        modules_ = {};
        sfxMasterVolume_ = kMaxVolume;
    }
    // The device may call render as soon as it opens, so the tables are set up above, before this
    // call.
    if (device_.open(mixRate, &Mixer::renderThunk, this)) return true;
    std::lock_guard lock(mutex_);
    rate_ = 0;
    channelCount_ = 0;
    return false;
}

void Mixer::close() {
    if (!isOpen()) return;
    // The device is closed first: once its close returns no render runs, so the tables and items
    // can go without the lock racing the callback.
    device_.close();
    {
        std::lock_guard lock(mutex_);
        rate_ = 0;
        channelCount_ = 0;
        channels_ = {};
        modules_ = {};
    }
    // Items are freed only after the channels stop pointing into their sample data.
    releaseAll();
}

void Mixer::releaseAll() {
    samples_.clear();
    ownedModules_.clear();
    streams_.clear();
}

// --- channels -------------------------------------------------------------------------------

Mixer::Channel* Mixer::channelFor(int handle) {
    return const_cast<Channel*>(static_cast<const Mixer*>(this)->channelFor(handle));
}

const Mixer::Channel* Mixer::channelFor(int handle) const {
    if (handle < 0) return nullptr;
    const int index = handle & kIndexMask;
    if (index >= channelCount_) return nullptr;
    const Channel& channel = channels_[index];
    // Handle 773 (3 << 8 | 5) looks at slot 5 and needs generation 3 there; an empty slot or a
    // newer generation gives null.
    if (channel.pcm == nullptr || channel.generation != static_cast<uint32_t>(handle) >> kIndexBits) return nullptr;
    return &channel;
}

int Mixer::start(int index, const AudioSample* sample, const AudioStream* stream, bool looping, bool paused) {
    const Pcm& pcm = sample != nullptr ? sample->pcm : stream->pcm;
    if (pcm.frames() == 0) return -1;  // nothing to play, and a looping mix of it would never end
    Channel& channel = channels_[index];
    channel = Channel{};
    channel.pcm = pcm.samples.data();
    channel.frames = pcm.frames();
    channel.pcmChannels = pcm.channels;
    channel.looping = looping;
    channel.paused = paused;
    channel.music = stream != nullptr;
    channel.generation = nextGeneration_;
    // After the last generation the count wraps to 1, not 0.
    nextGeneration_ = nextGeneration_ + 1 == kGenerationLimit ? 1 : nextGeneration_ + 1;
    return static_cast<int>(channel.generation << kIndexBits) | index;
}

AudioSample* Mixer::loadSample(const void* data, size_t size) {
    if (!isOpen()) return nullptr;
    auto sample = std::make_unique<AudioSample>();
    // On a failed decode the new item is dropped and nothing is kept.
    if (!decodeOggVorbis(data, size, sample->pcm)) return nullptr;
    sample->pcm = resample(std::move(sample->pcm), rate_);
    samples_.push_back(std::move(sample));
    return samples_.back().get();
}

void Mixer::freeSample(AudioSample* sample) {
    if (!owns(samples_, sample)) return;
    {
        std::lock_guard lock(mutex_);
        // Every channel playing this sample's data is emptied under the lock, so render never
        // reads freed memory.
        for (Channel& channel : channels_)
            if (channel.pcm == sample->pcm.samples.data()) channel = Channel{};
    }
    takeOut(samples_, sample);  // freed here, outside the lock
}

void Mixer::setSampleLooping(AudioSample* sample, bool looping) {
    if (owns(samples_, sample)) sample->looping = looping;
}

int Mixer::playSound(AudioSample* sample) {
    if (!owns(samples_, sample)) return -1;
    std::lock_guard lock(mutex_);
    // Channel 0 belongs to an open stream.
    const int first = streams_.empty() ? 0 : 1;
    // The first free slot wins; with every slot busy the sound is not played and -1 is returned.
    for (int i = first; i < channelCount_; ++i)
        if (channels_[i].pcm == nullptr) return start(i, sample, nullptr, sample->looping, false);
    return -1;
}

void Mixer::stopSound(int channel) {
    std::lock_guard lock(mutex_);
    if (Channel* found = channelFor(channel)) *found = Channel{};
}

void Mixer::setPaused(int channel, bool paused) {
    std::lock_guard lock(mutex_);
    if (Channel* found = channelFor(channel)) found->paused = paused;
}

void Mixer::setAllPaused(bool paused) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < channelCount_; ++i) channels_[i].paused = paused;
}

void Mixer::setVolume(int channel, int volume) {
    std::lock_guard lock(mutex_);
    if (Channel* found = channelFor(channel)) found->volume = clampVolume(volume);
}

bool Mixer::isPlaying(int channel) const {
    std::lock_guard lock(mutex_);
    return channelFor(channel) != nullptr;
}

void Mixer::setSfxMasterVolume(int volume) {
    std::lock_guard lock(mutex_);
    sfxMasterVolume_ = clampVolume(volume);
}

// --- module -----------------------------------------------------------------------------------

AudioModule* Mixer::loadModule(const void* data, size_t size) {
    if (!isOpen()) return nullptr;
    auto module = std::make_unique<AudioModule>();
    module->player = ModulePlayer::load(data, size);
    if (module->player == nullptr) return nullptr;
    std::lock_guard lock(mutex_);
    // modules_ has a fixed number of slots; with none free the loaded player is discarded and null
    // returned.
    auto slot = std::find(modules_.begin(), modules_.end(), nullptr);
    if (slot == modules_.end()) return nullptr;
    *slot = module.get();
    ownedModules_.push_back(std::move(module));
    return *slot;
}

void Mixer::freeModule(AudioModule* module) {
    if (!owns(ownedModules_, module)) return;
    {
        std::lock_guard lock(mutex_);
        std::replace(modules_.begin(), modules_.end(), module, static_cast<AudioModule*>(nullptr));
    }
    takeOut(ownedModules_, module);
}

void Mixer::playModule(AudioModule* module) {
    if (!owns(ownedModules_, module)) return;
    std::lock_guard lock(mutex_);
    // Playing always starts the module from its beginning and clears any pause.
    module->player->restart();
    module->playing = true;
    module->paused = false;
}

void Mixer::stopModule(AudioModule* module) {
    if (!owns(ownedModules_, module)) return;
    std::lock_guard lock(mutex_);
    module->playing = false;
}

void Mixer::setModulePaused(AudioModule* module, bool paused) {
    if (!owns(ownedModules_, module)) return;
    std::lock_guard lock(mutex_);
    module->paused = paused;
}

int Mixer::moduleOrder(AudioModule* module) const {
    if (!owns(ownedModules_, module)) return 0;
    std::lock_guard lock(mutex_);
    return module->player->order();
}

void Mixer::setModuleOrder(AudioModule* module, int order) {
    if (!owns(ownedModules_, module)) return;
    std::lock_guard lock(mutex_);
    module->player->setOrder(order);
}

void Mixer::setModuleMasterVolume(AudioModule* module, int volume) {
    if (!owns(ownedModules_, module)) return;
    std::lock_guard lock(mutex_);
    module->volume = clampVolume(volume);
}

// --- stream -----------------------------------------------------------------------------------

AudioStream* Mixer::openStream(const void* data, size_t size) {
    if (!isOpen() || data == nullptr) return nullptr;
    auto stream = std::make_unique<AudioStream>();
    // A "RIFF" header picks WAV; anything else is decoded as MP3.
    const bool riff = size >= 4 && std::memcmp(data, "RIFF", 4) == 0;
    const bool decoded = riff ? decodeWav(data, size, stream->pcm) : decodeMp3(data, size, stream->pcm);
    if (!decoded) return nullptr;
    stream->pcm = resample(std::move(stream->pcm), rate_);
    std::lock_guard lock(mutex_);
    // An effect may sit on the channel the stream now reserves.
    if (streams_.empty()) channels_[0] = Channel{};
    streams_.push_back(std::move(stream));
    return streams_.back().get();
}

int Mixer::playStream(AudioStream* stream, bool paused) {
    if (!owns(streams_, stream)) return -1;
    std::lock_guard lock(mutex_);
    stream->channel = start(0, nullptr, stream, true, paused);
    return stream->channel;
}

void Mixer::stopStream(AudioStream* stream) {
    if (!owns(streams_, stream)) return;
    std::lock_guard lock(mutex_);
    if (Channel* found = channelFor(stream->channel)) *found = Channel{};
    // With -1 stored, a second stop finds no channel and does nothing.
    stream->channel = -1;
}

void Mixer::closeStream(AudioStream* stream) {
    // The channel is stopped before the stream is destroyed, so render no longer reads its data;
    // once no stream remains, effects may use channel 0 again.
    stopStream(stream);
    takeOut(streams_, stream);
}

// --- mixing -----------------------------------------------------------------------------------

void Mixer::renderThunk(void* user, int16_t* stereo, int frames) { static_cast<Mixer*>(user)->render(stereo, frames); }

void Mixer::render(int16_t* stereo, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // Each block fits the accumulator; 1000 frames with 256-frame blocks would go as 256, 256,
        // 256 and 232.
        const int block = std::min(frames, kBlockFrames);
        // The 32-bit accumulator lets the sum of many channels pass the 16-bit range; it is
        // clamped only when written out.
        std::fill_n(accumulator_.begin(), block * 2, 0);
        // While closed, the output is silence.
        if (isOpen()) {
            for (int i = 0; i < channelCount_; ++i)
                if (channels_[i].pcm != nullptr && !channels_[i].paused) mixChannel(channels_[i], block);
            mixModules(block);
        }
        for (int i = 0; i < block * 2; ++i)
            stereo[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
        stereo += block * 2;
        frames -= block;
    }
}

void Mixer::mixChannel(Channel& channel, int frames) {
    const int master = channel.music ? kMaxVolume : sfxMasterVolume_;
    const int gain = gainOf(channel.volume, master);
    int32_t* out = accumulator_.data();
    while (frames > 0 && channel.pcm != nullptr) {
        // A run stops at the sample's end: with 100 frames left and 256 asked, 100 are mixed, then
        // a looping sample goes on from frame 0 for the other 156.
        const size_t run = std::min<size_t>(frames, channel.frames - channel.position);
        if (channel.pcmChannels == 1) {
            const int16_t* in = channel.pcm + channel.position;
            for (size_t i = 0; i < run; ++i) {
                // A mono frame goes into both the left and the right output.
                const int32_t value = (in[i] * gain) >> 15;
                out[2 * i] += value;
                out[2 * i + 1] += value;
            }
        } else {
            // Stereo data is interleaved, so a frame position counts two values.
            const int16_t* in = channel.pcm + channel.position * 2;
            for (size_t i = 0; i < 2 * run; ++i) out[i] += (in[i] * gain) >> 15;
        }
        out += 2 * run;
        frames -= static_cast<int>(run);
        channel.position += run;
        if (channel.position == channel.frames) {
            if (channel.looping) channel.position = 0;
            else channel = Channel{};
        }
    }
}

void Mixer::mixModules(int frames) {
    for (AudioModule* module : modules_) {
        if (module == nullptr || !module->playing || module->paused) continue;
        // A module that renders fewer frames than asked has ended: its frames are mixed and it is
        // marked stopped.
        const size_t got = module->player->render(rate_, moduleBlock_.data(), frames);
        // Module gain uses the module's own volume only; the effects master does not apply.
        const int gain = gainOf(module->volume, kMaxVolume);
        for (size_t i = 0; i < 2 * got; ++i) accumulator_[i] += (moduleBlock_[i] * gain) >> 15;
        if (got < static_cast<size_t>(frames)) module->playing = false;
    }
}

}  // namespace platform
