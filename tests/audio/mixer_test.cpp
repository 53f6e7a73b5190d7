/*
 * Tests platform::Mixer end to end through a NullAudioDevice. The test pulls mixed frames from the
 * device and measures them with rms from support/audio_signal.h against kAudible and kSilent.
 * MixerTest opens every channel and loads beep.ogg as a sample, and MixerModuleTest adds
 * orders.mod. The tests cover init checks, one-shot and looped samples, channel handles, pausing,
 * volumes, exact pass-through, resampling, malformed input, modules, streams and close.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/audio/null_audio_device.h"
#include "support/audio_signal.h"

using audio_test::kAudible;
using audio_test::kSilent;
using audio_test::readFixture;
using audio_test::rms;

namespace {

constexpr int kRate = 22050;
// 4410 / 22050 = 0.2, the beep's length; the windows below are built from it.
constexpr size_t kBeepFrames = 4410;  // 0.2 s

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mixer.init(kRate, platform::Mixer::kMaxChannels));
        beepBytes = readFixture("beep.ogg");
        ASSERT_FALSE(beepBytes.empty());
        beep = mixer.loadSample(beepBytes.data(), beepBytes.size());
        ASSERT_NE(beep, nullptr);
    }

    // Returns interleaved stereo, two int16 values per frame, e.g. 6 frames give 12 values.
    std::vector<int16_t> pull(size_t frames) { return device.pull(static_cast<int>(frames)); }

    platform::NullAudioDevice device;
    // Declared after device, so it is built after and destroyed before the device it is given.
    platform::Mixer mixer{device};
    std::vector<uint8_t> beepBytes;
    platform::AudioSample* beep = nullptr;
};

TEST(MixerInit, OpensTheDeviceAtTheMixRate) {
    platform::NullAudioDevice device;
    platform::Mixer mixer(device);
    ASSERT_TRUE(mixer.init(44100, 32));
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.rate(), 44100);
    mixer.close();
    EXPECT_FALSE(device.isOpen());
    // After close a pull yields exact silence.
    EXPECT_EQ(rms(device.pull(256)), 0.0);
}

TEST(MixerInit, RefusesImpossibleSettingsWithoutTouchingTheDevice) {
    struct Case {
        int rate, channels;
    } cases[] = {{0, 32}, {1000, 32}, {1000000, 32}, {22050, 0}, {22050, 33}};
    for (const Case& c : cases) {
        platform::NullAudioDevice device;
        platform::Mixer mixer(device);
        EXPECT_FALSE(mixer.init(c.rate, c.channels)) << c.rate << " Hz, " << c.channels << " channels";
        // Zero attempts show the arguments are rejected before the device is tried.
        EXPECT_EQ(device.openAttempts(), 0);
        EXPECT_FALSE(mixer.isOpen());
    }
}

TEST(MixerInit, AFailedDeviceLeavesEverythingRefused) {
    platform::NullAudioDevice device;
    device.failNextOpens(1);
    platform::Mixer mixer(device);
    EXPECT_FALSE(mixer.init(22050, 32));
    const auto bytes = readFixture("beep.ogg");
    EXPECT_EQ(mixer.loadSample(bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(mixer.playSound(nullptr), -1);
    // A failed init is not sticky.
    EXPECT_TRUE(mixer.init(22050, 32));  // the next attempt may work
}

TEST_F(MixerTest, AOneShotSoundIsHeardOnceThenSilence) {
    const int channel = mixer.playSound(beep);
    ASSERT_GE(channel, 0);
    const auto out = pull(3 * kBeepFrames);
    // rms takes a frame range; these windows skip 100 frames at each end of the beep.
    EXPECT_GT(rms(out, 100, kBeepFrames - 100), kAudible);
    EXPECT_LT(rms(out, kBeepFrames + 10, 3 * kBeepFrames), kSilent);
    EXPECT_FALSE(mixer.isPlaying(channel));
}

TEST_F(MixerTest, ALoopedSoundRepeatsUntilStopped) {
    mixer.setSampleLooping(beep, true);
    const int channel = mixer.playSound(beep);
    const auto out = pull(5 * kBeepFrames);
    for (size_t lap = 0; lap < 5; ++lap)
        EXPECT_GT(rms(out, lap * kBeepFrames + 100, (lap + 1) * kBeepFrames - 100), kAudible) << "lap " << lap;
    EXPECT_TRUE(mixer.isPlaying(channel));
    mixer.stopSound(channel);
    EXPECT_LT(rms(pull(1000)), kSilent);
}

// The loop flag is taken at playSound time; changing the sample afterwards affects only later
// plays.
TEST_F(MixerTest, AChannelKeepsTheLoopModeItStartedWith) {
    mixer.setSampleLooping(beep, true);
    const int looping = mixer.playSound(beep);
    mixer.setSampleLooping(beep, false);
    const int once = mixer.playSound(beep);
    pull(3 * kBeepFrames);
    EXPECT_TRUE(mixer.isPlaying(looping));
    EXPECT_FALSE(mixer.isPlaying(once));
}

TEST_F(MixerTest, AnOldHandleNeverReachesTheChannelsNextSound) {
    const int first = mixer.playSound(beep);
    pull(kBeepFrames + 10);
    const int second = mixer.playSound(beep);
    ASSERT_NE(first, second);
    // The low byte of a handle is the channel index, and the rest tells plays apart. That is why
    // the stale handle's stop, pause and volume calls below must leave the second play untouched.
    EXPECT_EQ(first & 0xFF, second & 0xFF);  // the same channel, reused
    mixer.stopSound(first);
    mixer.setPaused(first, true);
    mixer.setVolume(first, 0);
    EXPECT_GT(rms(pull(1000), 100, 1000), kAudible);
    EXPECT_TRUE(mixer.isPlaying(second));
}

TEST_F(MixerTest, EveryChannelBusyMeansNoChannel) {
    std::set<int> channels;
    // The set's size proves all 32 handles are distinct and none is -1.
    for (int i = 0; i < platform::Mixer::kMaxChannels; ++i) channels.insert(mixer.playSound(beep));
    EXPECT_EQ(channels.size(), size_t(platform::Mixer::kMaxChannels));
    EXPECT_EQ(channels.count(-1), 0u);
    EXPECT_EQ(mixer.playSound(beep), -1);
    // 32 half-scale tones in phase clip to a near square wave instead of wrapping around.
    EXPECT_GT(rms(pull(200), 50, 200), 25000.0);
}

TEST_F(MixerTest, PausingHoldsThePlaceAndResumingGoesOn) {
    const int channel = mixer.playSound(beep);
    pull(kBeepFrames / 2);
    mixer.setPaused(channel, true);
    // A paused channel is silent yet still counts as playing.
    EXPECT_LT(rms(pull(5 * kBeepFrames)), kSilent);
    EXPECT_TRUE(mixer.isPlaying(channel));
    mixer.setPaused(channel, false);
    const auto rest = pull(kBeepFrames);
    // Only the second half sounds, then silence, showing the position was held across the pause.
    EXPECT_GT(rms(rest, 10, kBeepFrames / 2 - 10), kAudible);  // the second half, then no more
    EXPECT_LT(rms(rest, kBeepFrames / 2 + 10, kBeepFrames), kSilent);
}

TEST_F(MixerTest, PauseAllAndResumeAll) {
    const int a = mixer.playSound(beep);
    const int b = mixer.playSound(beep);
    mixer.setAllPaused(true);
    EXPECT_LT(rms(pull(kBeepFrames)), kSilent);
    mixer.setAllPaused(false);
    EXPECT_GT(rms(pull(kBeepFrames / 2)), kAudible);
    EXPECT_TRUE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
}

TEST_F(MixerTest, VolumesScaleTheOutput) {
    const int reference = mixer.playSound(beep);
    const double full = rms(pull(kBeepFrames / 2), 100, kBeepFrames / 2);
    mixer.stopSound(reference);
    struct Case {
        int master, channel;
        double ratio;
    } cases[] = {{255, 255, 1.0}, {128, 255, 128 / 255.0}, {255, 64, 64 / 255.0}, {128, 128, 128 * 128 / 65025.0},
                 {0, 255, 0.0},   {300, 255, 1.0},         {-5, 255, 0.0}};
    for (const Case& c : cases) {
        mixer.setSfxMasterVolume(c.master);
        const int channel = mixer.playSound(beep);
        mixer.setVolume(channel, c.channel);
        const double level = rms(pull(kBeepFrames / 2), 100, kBeepFrames / 2);
        EXPECT_NEAR(level / full, c.ratio, 0.01) << "master " << c.master << ", channel " << c.channel;
        mixer.stopSound(channel);
        // Drains the rest so the next case starts from silence with a free channel.
        pull(kBeepFrames);
    }
}

// 16-bit stereo at the mix rate, so nothing but the gain stands between these samples and the output.
std::vector<uint8_t> wavOf(const std::vector<int16_t>& stereo) {
    // Builds a canonical 44-byte-header PCM WAV. The RIFF size is 36 + data, and the fmt chunk is
    // 16 bytes: format 1, 2 channels, the rate, byte rate rate * 4, block align 4 and 16 bits. All
    // fields are little-endian.
    std::vector<uint8_t> file;
    const auto text = [&](const char* four) { file.insert(file.end(), four, four + 4); };
    const auto le = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(uint8_t(value >> (8 * i)));
    };
    const uint32_t dataBytes = uint32_t(stereo.size() * 2);
    text("RIFF"), le(36 + dataBytes, 4), text("WAVE");
    text("fmt "), le(16, 4), le(1, 2), le(2, 2), le(kRate, 4), le(kRate * 4, 4), le(4, 2), le(16, 2);
    text("data"), le(dataBytes, 4);
    // The uint16_t cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (const int16_t s : stereo) le(uint16_t(s), 2);
    return file;
}

TEST_F(MixerTest, FullVolumesPassEverySampleThroughUnchanged) {
    // Extremes and near-zero values: 12 samples, that is 6 frames.
    const std::vector<int16_t> stereo = {32767, -32768, -32768, 32767, 12345, -12345, 1, -1, 0, 0, 255, -256};
    const std::vector<uint8_t> file = wavOf(stereo);
    platform::AudioStream* stream = mixer.openStream(file.data(), file.size());
    ASSERT_NE(stream, nullptr);
    // false: the stream plays at once instead of starting paused.
    const int channel = mixer.playStream(stream, false);
    mixer.setVolume(channel, platform::Mixer::kMaxVolume);
    mixer.setSfxMasterVolume(platform::Mixer::kMaxVolume);
    // Exact equality means no rounding at full gain. The second pull shows the stream loops back
    // to its start with no gap.
    EXPECT_EQ(pull(stereo.size() / 2), stereo);
    // And on through the loop.
    EXPECT_EQ(pull(stereo.size() / 2), stereo);
}

TEST_F(MixerTest, StereoSamplesKeepTheirSidesAndAreConvertedToTheMixRate) {
    const auto bytes = readFixture("left44k.ogg");
    platform::AudioSample* left = mixer.loadSample(bytes.data(), bytes.size());
    ASSERT_NE(left, nullptr);
    mixer.playSound(left);
    const auto out = pull(2 * kBeepFrames);
    EXPECT_GT(rms(out, 100, kBeepFrames - 100, 0), kAudible);
    // The right channel must stay below 50 rms, so a left-only sound stays left.
    EXPECT_LT(rms(out, 100, kBeepFrames - 100, 1), 50.0);
    // 0.2 s at 44100 Hz still lasts 0.2 s at 22050 Hz.
    EXPECT_LT(rms(out, kBeepFrames + 10, 2 * kBeepFrames), kSilent);
    // Sound near the end of the 0.2 s shows the sound was not shortened by the rate conversion.
    EXPECT_GT(rms(out, kBeepFrames - 100, kBeepFrames - 20, 0), kAudible);
}

TEST_F(MixerTest, FreeingAPlayingSampleStopsItsChannels) {
    const int channel = mixer.playSound(beep);
    mixer.freeSample(beep);
    EXPECT_FALSE(mixer.isPlaying(channel));
    EXPECT_LT(rms(pull(kBeepFrames)), kSilent);
    EXPECT_EQ(mixer.playSound(beep), -1);  // a freed sample is no longer known
}

TEST_F(MixerTest, MalformedOggIsRefusedOrPlayedButNeverCrashes) {
    std::vector<uint8_t> random(4000);
    uint32_t state = 12345;
    // A fixed-seed linear congruential generator, so the noise is identical every run; each byte
    // comes from bits 16–23.
    for (auto& b : random) b = static_cast<uint8_t>((state = state * 214013 + 2531011) >> 16);
    // The first 64 bytes of the beep.
    std::vector<uint8_t> headerOnly(beepBytes.begin(), beepBytes.begin() + 64);
    std::vector<uint8_t> oggsThenNoise = random;
    std::memcpy(oggsThenNoise.data(), "OggS", 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool mustRefuse;
    } cases[] = {
        {"empty", {}, true},
        {"noise", random, true},
        {"page magic then noise", oggsThenNoise, true},
        {"first page only", headerOnly, true},
        {"cut in half", {beepBytes.begin(), beepBytes.begin() + beepBytes.size() / 2}, false},
        {"garbled middle", beepBytes, false},
    };
    // XORs 200 bytes from a third of the way in; cases[5] must stay the "garbled middle" entry.
    for (size_t i = beepBytes.size() / 3; i < beepBytes.size() / 3 + 200; ++i) cases[5].bytes[i] ^= 0x5A;
    for (const Case& c : cases) {
        platform::AudioSample* sample = mixer.loadSample(c.bytes.data(), c.bytes.size());
        if (c.mustRefuse) {
            EXPECT_EQ(sample, nullptr) << c.what;
        }
        // Any input that does load must also play and free.
        if (sample != nullptr) {
            mixer.playSound(sample);
            pull(2 * kBeepFrames);
            mixer.freeSample(sample);
        }
    }
    // A null pointer with a nonzero size is refused.
    EXPECT_EQ(mixer.loadSample(nullptr, 100), nullptr);
}

// --- the music module ---------------------------------------------------------------------------

class MixerModuleTest : public MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        // As the tests below use it, order 0 of this module is silent, order 2 is audible and
        // order 3 is the last.
        moduleBytes = readFixture("orders.mod");
        module = mixer.loadModule(moduleBytes.data(), moduleBytes.size());
        ASSERT_NE(module, nullptr);
    }
    std::vector<uint8_t> moduleBytes;
    platform::AudioModule* module = nullptr;
};

TEST_F(MixerModuleTest, PlaysFromTheStartAndJumpsToAnOrder) {
    mixer.playModule(module);
    EXPECT_LT(rms(pull(2000)), kSilent);  // order 0 is a silent pattern
    EXPECT_EQ(mixer.moduleOrder(module), 0);
    mixer.setModuleOrder(module, 2);
    // The window skips the first 500 frames after the jump.
    EXPECT_GT(rms(pull(2000), 500, 2000), kAudible);
    EXPECT_EQ(mixer.moduleOrder(module), 2);
    // Playing again starts over.
    mixer.playModule(module);
    EXPECT_LT(rms(pull(2000)), kSilent);
    EXPECT_EQ(mixer.moduleOrder(module), 0);
}

TEST_F(MixerModuleTest, AnOrderOutOfRangeLeavesThePosition) {
    mixer.playModule(module);
    mixer.setModuleOrder(module, 2);
    pull(500);
    // Order 200 is out of range and is ignored.
    mixer.setModuleOrder(module, 200);
    pull(500);
    EXPECT_EQ(mixer.moduleOrder(module), 2);
}

TEST_F(MixerModuleTest, RepeatsForever) {
    mixer.playModule(module);
    mixer.setModuleOrder(module, 3);
    // Order 3 is the last: past its 1.28 s the song starts over instead of ending.
    pull(kRate * 2);
    mixer.setModuleOrder(module, 2);
    EXPECT_GT(rms(pull(2000), 500, 2000), kAudible);
}

TEST_F(MixerModuleTest, PauseStopAndVolume) {
    mixer.playModule(module);
    mixer.setModuleOrder(module, 2);
    const double full = rms(pull(4000), 1000, 4000);
    ASSERT_GT(full, kAudible);

    mixer.setModulePaused(module, true);
    EXPECT_LT(rms(pull(kRate)), kSilent);
    EXPECT_EQ(mixer.moduleOrder(module), 2);
    mixer.setModulePaused(module, false);

    mixer.setModuleMasterVolume(module, 128);
    // Module volume scales linearly: 128 gives about 0.502 of full, within 0.02.
    EXPECT_NEAR(rms(pull(4000), 1000, 4000) / full, 128 / 255.0, 0.02);
    mixer.setModuleMasterVolume(module, 0);
    EXPECT_LT(rms(pull(2000)), kSilent);
    mixer.setModuleMasterVolume(module, 255);

    mixer.stopModule(module);
    EXPECT_LT(rms(pull(2000)), kSilent);
}

TEST_F(MixerModuleTest, TheEffectsMasterLeavesTheMusicAlone) {
    mixer.playModule(module);
    mixer.setModuleOrder(module, 2);
    const double music = rms(pull(4000), 1000, 4000);
    mixer.setSfxMasterVolume(0);
    // The effects master must leave the music within 2%.
    EXPECT_NEAR(rms(pull(4000), 1000, 4000), music, music * 0.02);
}

TEST_F(MixerModuleTest, RefusesWhatIsNoModule) {
    // Cases: a truncated module, plain text, null with size 0, and an Ogg sample.
    std::vector<uint8_t> cut(moduleBytes.begin(), moduleBytes.begin() + 100);
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(mixer.loadModule(cut.data(), cut.size()), nullptr);
    EXPECT_EQ(mixer.loadModule(text.data(), text.size()), nullptr);
    EXPECT_EQ(mixer.loadModule(nullptr, 0), nullptr);
    EXPECT_EQ(mixer.loadModule(beepBytes.data(), beepBytes.size()), nullptr);
}

// --- the music stream ---------------------------------------------------------------------------

TEST_F(MixerTest, StreamsStartPausedOnChannelZeroAndLoop) {
    // The same checks run on a WAV stream and an MP3 stream.
    for (const char* file : {"music8.wav", "music.mp3"}) {
        SCOPED_TRACE(file);
        const auto bytes = readFixture(file);
        platform::AudioStream* stream = mixer.openStream(bytes.data(), bytes.size());
        ASSERT_NE(stream, nullptr);
        // true: the stream starts paused; setAllPaused(false) below also resumes it.
        const int channel = mixer.playStream(stream, true);
        // Streams always take channel 0, so effects never share it.
        EXPECT_EQ(channel & 0xFF, 0);
        EXPECT_LT(rms(pull(2000)), kSilent);
        // Effects keep off the stream's channel.
        const int effect = mixer.playSound(beep);
        EXPECT_NE(effect & 0xFF, 0);
        mixer.stopSound(effect);

        mixer.setAllPaused(false);
        // Both files are at most 0.5 s long; 2 s later the stream still sounds.
        const auto out = pull(kRate * 2);
        // The window from 1.5 s to 2 s lies past the file's end, so sound there means the stream
        // looped.
        EXPECT_GT(rms(out, kRate * 3 / 2, kRate * 2), kAudible);

        // Its volume is its channel's; the effects master has no say.
        mixer.setSfxMasterVolume(0);
        EXPECT_GT(rms(pull(4000)), kAudible);
        mixer.setVolume(channel, 0);
        EXPECT_LT(rms(pull(2000)), kSilent);
        mixer.setVolume(channel, 255);
        mixer.setSfxMasterVolume(255);

        // stopStream comes before closeStream.
        mixer.stopStream(stream);
        EXPECT_LT(rms(pull(2000)), kSilent);
        mixer.closeStream(stream);
    }
}

TEST_F(MixerTest, BadStreamsAreRefused) {
    const auto wav = readFixture("music8.wav");
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> copy = wav;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + at);
        return copy;
    };
    // Patches assume the canonical header: offset 20 is the format tag (3 float), 22 the channel
    // count, 32 block align and 34 bits per sample.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header only", {wav.begin(), wav.begin() + 12}},
        {"24-bit", patched(34, {24, 0})},
        {"five channels", patched(22, {5, 0})},
        {"float format", patched(20, {3, 0})},
        {"block size that lies", patched(32, {7, 0})},
        {"noise", std::vector<uint8_t>(3000, 0x77)},
        {"empty", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(mixer.openStream(c.bytes.data(), c.bytes.size()), nullptr) << c.what;

    // A data chunk that claims more than the file holds plays what is there.
    auto longer = patched(40, {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_NE(mixer.openStream(longer.data(), longer.size()), nullptr);
}

TEST_F(MixerTest, CloseFreesEverythingStillLoaded) {
    const auto moduleBytes = readFixture("orders.mod");
    const auto wav = readFixture("music8.wav");
    // The module and stream are never freed by the test; close must release them.
    mixer.playModule(mixer.loadModule(moduleBytes.data(), moduleBytes.size()));
    mixer.playStream(mixer.openStream(wav.data(), wav.size()), false);
    mixer.playSound(beep);
    mixer.close();  // the leak checker of the sanitizer build watches this
    EXPECT_FALSE(device.isOpen());
    // After close the beep is no longer known, so playSound refuses it.
    EXPECT_EQ(mixer.playSound(beep), -1);
}

}  // namespace
