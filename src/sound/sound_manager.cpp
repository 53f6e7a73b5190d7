/*
 * Loads the game's sounds from a list in the embedded files and drives them through a Mixer bound
 * to one audio device. loadList reads up to kMaxEntries names. Entry 0 is the music: a stream for
 * music.wav or music.mp3, a tracker module otherwise. Each later entry is one sample. Callers turn
 * a path into an index with find, which matches the tail of the path, then play or stop by that
 * index. While disabled is set, every call returns at once; init sets it from the mixer's start,
 * and followDevice sets it once the device has closed.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "platform/audio/sound_card.h"
#include "platform/embedded_files.h"
#include "platform/fatal.h"
#include "platform/word_separators.h"

namespace sound {

namespace {

// 0..1 to the library's 0..255, truncated; out-of-range or NaN settings can't overflow it.
int toLibraryVolume(float volume) {
    // The negated test sends NaN, as well as zero and negatives, to silence.
    if (!(volume > 0.0f)) return 0;
    if (volume >= 1.0f) return platform::Mixer::kMaxVolume;
    // Truncates toward zero: 0.5 gives half of kMaxVolume, rounded down.
    return static_cast<int>(volume * platform::Mixer::kMaxVolume);
}

// The sound list's names, as the game's other lists are read: separated by spaces, CR or LF; a
// name too long for an entry is cut and its rest is the next name.
struct ListWords {
    const uint8_t* text;
    size_t size;
    size_t position = 0;

    bool next(char (&dst)[SoundManager::kNameLength]) {
        while (position < size && platform::isWordSeparator(text[position])) ++position;
        if (position == size) return false;
        size_t length = 0;
        // At most sizeof dst - 1 = 127 characters are copied, which leaves room for the
        // terminator. A 130-character word comes back as its first 127 characters, and its last 3
        // make the next word.
        while (position < size && !platform::isWordSeparator(text[position]) && length + 1 < sizeof dst)
            dst[length++] = char(text[position++]);
        dst[length] = '\0';
        return true;
    }
};

}  // namespace

// ownedDevice_ is declared before mixer_, so it is made first and the mixer binds to a device that
// already exists.
SoundManager::SoundManager() : ownedDevice_(platform::makeSoundCard()), mixer_(*ownedDevice_) {}

SoundManager::SoundManager(platform::AudioDevice& device) : mixer_(device) {}

SoundManager::~SoundManager() { shutdown(); }

void SoundManager::init(int mixRate) {
    // Whatever was loaded dies with the library it belonged to.
    mixer_.close();
    // names is not cleared here; a count of 0 hides the old ones, and loadList writes the new
    // names over them.
    count = 0;
    std::memset(looped, 0, sizeof looped);
    std::fill(std::begin(samples), std::end(samples), nullptr);
    module = nullptr;
    stream = nullptr;
    musicIsModule = 0;
    musicIsStream = 0;
    // No sound card is no error: the game plays silently.
    disabled = mixer_.init(mixRate, kChannels) ? 0 : 1;
}

void SoundManager::followDevice() {
    // Acts only when the mixer is open and the device reports Closed; a device still opening is
    // left alone.
    if (disabled || !mixer_.isOpen() || mixer_.deviceStatus() != platform::AudioDevice::Status::Closed) return;
    releaseLoaded();
    mixer_.close();
    disabled = 1;
}

void SoundManager::releaseLoaded() {
    // Starts at 1 because entry 0 is the music, which is held in module or stream rather than in
    // samples.
    for (int i = 1; i < count; ++i) {
        mixer_.freeSample(samples[i]);
        samples[i] = nullptr;
    }
    if (module != nullptr) {
        mixer_.stopModule(module);
        mixer_.freeModule(module);
        module = nullptr;
    }
    if (stream != nullptr) {
        mixer_.closeStream(stream);
        stream = nullptr;
    }
    count = 0;
    std::memset(names, 0, sizeof names);
}

void SoundManager::shutdown() {
    if (disabled) return;
    releaseLoaded();
    mixer_.close();
}

bool SoundManager::loadList(const char* path) {
    // A disabled manager loads nothing and still reports success; false means only that the list
    // file itself is missing.
    if (disabled) return true;
    releaseLoaded();
    const platform::EmbeddedFile* list = platform::requireEmbeddedFile(path);
    if (list == nullptr) {
        samples[0] = nullptr;
        return false;
    }
    // The list's first name becomes entry 0, the music.
    ListWords words{list->data, list->size};
    while (count < kMaxEntries && words.next(names[count])) ++count;
    char extra[kNameLength];
    // With the list full, one more word is read only so the warning can name it.
    if (count == kMaxEntries && words.next(extra))
        std::fprintf(stderr, "%s lists more than %d sounds; \"%s\" and the ones after it are ignored.\n", path,
                     kMaxEntries, extra);

    for (int i = 0; i < count; ++i) loadEntry(i);
    return true;
}

void SoundManager::loadEntry(int index) {
    const char* name = names[index];
    // A missing file has been reported already.
    const platform::EmbeddedFile* file = platform::requireEmbeddedFile(name);
    if (file == nullptr) return;
    const std::span<const uint8_t> bytes{file->data, file->size};
    bool loaded;
    // Entry 0 is opened as a stream only for those two exact names; any other first name, say
    // tune.mod, is loaded as a module.
    if (index > 0) {
        samples[index] = mixer_.loadSample(bytes.data(), bytes.size());
        loaded = samples[index] != nullptr;
    } else if (std::strcmp(name, "music.wav") == 0 || std::strcmp(name, "music.mp3") == 0) {
        stream = mixer_.openStream(bytes.data(), bytes.size());
        musicIsStream = 1;
        loaded = stream != nullptr;
    } else {
        module = mixer_.loadModule(bytes.data(), bytes.size());
        musicIsModule = 1;
        loaded = module != nullptr;
    }
    // The file is there: say that its content is what failed.
    if (!loaded) platform::reportFatal("File %s cannot be decoded.", name);
}

int SoundManager::find(const char* name) const {
    if (disabled) return 0;
    if (name == nullptr) return -1;
    // An entry matches when it ends the given name, so "sfx/boom.wav" finds the entry "boom.wav".
    // The first match in list order wins.
    const size_t nameLength = std::strlen(name);
    for (int i = 0; i < count; ++i) {
        const size_t entryLength = std::strlen(names[i]);
        if (entryLength <= nameLength && std::memcmp(name + nameLength - entryLength, names[i], entryLength) == 0)
            return i;
    }
    return -1;
}

int SoundManager::play(int index) {
    if (disabled) return 0;
    // Only a stream's play sets musicChannel; a module's play returns it unchanged.
    if (index == 0) {
        if (musicIsModule) {
            mixer_.playModule(module);
        } else if (musicIsStream) {
            // It sounds once the channels are resumed.
            musicChannel = mixer_.playStream(stream, true);
            applyMusicVolume();
        }
        return musicChannel;
    }
    // Index -1 starts nothing and answers with the music's channel.
    if (index == -1) return musicChannel;
    if (index < 0 || index >= count) return -1;
    // The loop flag is set on the sample before each play, so clearing looped changes only the
    // plays that come after.
    mixer_.setSampleLooping(samples[index], looped[index] != 0);
    return mixer_.playSound(samples[index]);
}

int SoundManager::playLooped(int index) {
    if (disabled) return 0;
    // The mark stays until stop clears it; setEffectsEnabled and setLoopsEnabled both read it.
    if (index >= 0 && index < count) looped[index] = 1;
    return play(index);
}

void SoundManager::stop(int index) {
    if (disabled) return;
    if (index == 0) {
        // Entry 0 keeps its loop mark.
        if (musicIsModule) mixer_.stopModule(module);
        else if (musicIsStream) mixer_.stopStream(stream);
    } else if (index >= 1 && index < count) {
        // A sound already looping plays on; only its next play is one-shot.
        looped[index] = 0;
    }
}

void SoundManager::stopChannel(int channel) {
    if (disabled || channel == -1) return;
    mixer_.stopSound(channel);
}

void SoundManager::setChannelPaused(int channel, bool paused) {
    if (disabled || channel == -1) return;
    mixer_.setPaused(channel, paused);
}

int SoundManager::musicOrder() {
    // Orders exist only for a tracker module; a stream, or no music at all, reads as order 0.
    if (disabled || !musicIsModule) return 0;
    return mixer_.moduleOrder(module);
}

void SoundManager::setMusicOrder(int order) {
    if (disabled || !musicIsModule) return;
    mixer_.setModuleOrder(module, order);
}

void SoundManager::setVolumes(float effects, float music) {
    if (disabled) return;
    effectsVolume = effects;
    musicVolume = music;
    mixer_.setSfxMasterVolume(toLibraryVolume(effects));
    applyMusicVolume();
}

void SoundManager::applyMusicVolume() {
    // A module has its own master volume, while a stream's volume is set on the channel its play
    // returned.
    if (musicIsModule) mixer_.setModuleMasterVolume(module, toLibraryVolume(musicVolume));
    else if (musicIsStream) mixer_.setVolume(musicChannel, toLibraryVolume(musicVolume));
}

void SoundManager::pauseMusic() {
    if (disabled || !musicIsModule) return;
    mixer_.setModulePaused(module, true);
}

void SoundManager::resumeMusic() {
    if (disabled || !musicIsModule) return;
    mixer_.setModulePaused(module, false);
}

void SoundManager::pauseAll() {
    if (disabled) return;
    effectsOn = 0;
    mixer_.setAllPaused(true);
    // setAllPaused covers the channels; the module is paused through its own call.
    if (musicIsModule) mixer_.setModulePaused(module, true);
}

void SoundManager::resumeAll() {
    if (disabled) return;
    effectsOn = 1;
    mixer_.setAllPaused(false);
    if (musicIsModule) mixer_.setModulePaused(module, false);
}

void SoundManager::setEffectsEnabled(bool on) {
    if (disabled || on == (effectsOn != 0)) return;
    effectsOn = on;
    // Turning effects back on restarts nothing that was stopped.
    if (on) return;
    // The music stops here too unless it was started looped.
    for (int i = 0; i < count; ++i)
        if (!looped[i]) stop(i);
}

void SoundManager::setLoopsEnabled(bool on) {
    if (disabled || on == (loopsOn != 0)) return;
    loopsOn = on;
    // Turning loops on replays each marked entry through playLooped. Turning them off stops each
    // one through stop, which also clears the mark of every entry except entry 0.
    for (int i = 0; i < count; ++i) {
        if (!looped[i]) continue;
        if (on) playLooped(i);
        else stop(i);
    }
}

}  // namespace sound
