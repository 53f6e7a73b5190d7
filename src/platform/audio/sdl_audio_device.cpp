#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include "platform/shared_library.h"

namespace platform {

namespace {

// ALSA prints its complaints about a missing card straight to standard error. A machine
// without sound is normal for us, so its messages are silenced; SDL later loads the same
// library instance, which keeps the handler.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // Without the library (no ALSA, another sound system) there is nothing to silence.
    void* alsa = loadSharedLibrary("libasound.so.2");
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept loaded for the life of the process: the handler must outlive SDL's use of it.
    if (auto set = reinterpret_cast<SetHandler>(sharedLibraryFunction(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaError);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(int rate, Render render, void* user) {
    close();
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    render_ = render;
    user_ = user;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = rate > 22050 ? 1024 : 512;  // about 23 ms either way
    wanted.callback = &SdlAudioDevice::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts to whatever the card takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        render_ = nullptr;
        user_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    render_ = nullptr;
    user_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    device.render_(device.user_, reinterpret_cast<int16_t*>(stream), bytes / 4);
}

std::unique_ptr<AudioDevice> makeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace platform
