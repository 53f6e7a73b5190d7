#include "platform/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"
#include "support/audio_signal.h"

namespace {

// Restores SDL_AUDIODRIVER as the test found it.
class AudioDriverVariable {
public:
    AudioDriverVariable() {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had_ = old != nullptr;
        if (had_) old_ = old;
    }
    ~AudioDriverVariable() {
        if (had_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(SdlAudioDevice, TheDummyDriverPullsInRealTime) {
    AudioDriverVariable restore;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    auto device = platform::makeSdlAudioDevice();
    platform::Mixer mixer(*device);
    ASSERT_TRUE(mixer.init(22050, 32));
    const auto bytes = audio_test::readFixture("beep.ogg");
    const int channel = mixer.playSound(mixer.loadSample(bytes.data(), bytes.size()));
    ASSERT_GE(channel, 0);
    // The 0.2 s effect runs out on SDL's thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.isPlaying(channel) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(mixer.isPlaying(channel));
    mixer.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// With the driver left to SDL on a machine that may have no sound card, the device either opens
// or fails; either way nothing is written to the terminal.
TEST(SdlAudioDevice, WithoutASoundCardItFailsQuietly) {
    AudioDriverVariable restore;
    unsetenv("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    auto device = platform::makeSdlAudioDevice();
    platform::Mixer mixer(*device);
    const bool opened = mixer.init(44100, 32);
    mixer.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::printf("the default audio driver %s\n", opened ? "opened a device" : "found no device");
}

}  // namespace
