/*
 * Exercises the sound manager against a null audio device whose mixed output the test pulls
 * itself, so every check is about what would be heard, measured as RMS over stretches of that
 * output. The fixture lends fixture recordings and short non-audio byte strings as embedded files
 * under backslashed names, swaps the fatal handler for one that records messages, and undoes both
 * in TearDown. A typical test lends a list file whose first entry is the music (a module or a
 * stream) and whose other entries are effects, loads it, then plays, pauses, stops or rescales
 * entries and pulls frames to hear the result. The last test opens the manager on the real device
 * through SDL, with the default driver and with the dummy one.
 */
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "gfx/resource_stream.h"
#include "platform/audio/null_audio_device.h"
#include "platform/embedded_files.h"
#include "platform/fatal.h"
#include "support/audio_signal.h"

using gfx::ResourceStreams;
using sound::SoundManager;

using audio_test::kAudible;
using audio_test::kSilent;
using audio_test::readFixture;
using audio_test::rms;

namespace {

// The rate every manager here is opened at unless a test says otherwise.
constexpr int kRate = 22050;
// The beep fixture's length in frames: 0.2 s at 22050 Hz, so effect checks measure inside it and
// silence after it.
constexpr size_t kBeepFrames = 4410;

// Each message the fatal handler got; SetUp clears it so a test sees only its own.
std::vector<std::string> fatalMessages;
void captureFatal(const char* message) { fatalMessages.emplace_back(message); }

// The characters as bytes, with no terminator, for lists and files that must not decode.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class SoundManagerTest : public ::testing::Test {
protected:
    // The handler is set first so that any fatal message, from SetUp on, is recorded rather than
    // acted on.
    void SetUp() override {
        fatalMessages.clear();
        platform::setFatalHandler(&captureFatal);
        lend("tests\\beep.ogg", readFixture("beep.ogg"));
        lend("tests\\left44k.ogg", readFixture("left44k.ogg"));
        lend("tests\\orders.mod", readFixture("orders.mod"));
        // Plain text under sound file names, which the decoders must reject.
        lend("tests\\noise.ogg", bytesOf("this is no sound at all"));
        lend("tests\\noise.mod", bytesOf("nor is this a module"));
    }

    void TearDown() override {
        // Only the names are removed here; the bytes stay in lentBytes until the fixture itself
        // goes.
        for (const std::string& name : lentNames) platform::removeEmbeddedFile(name.c_str());
        platform::setFatalHandler(nullptr);
    }

    // lentBytes keeps each lent buffer for the fixture's life, and a deque does not move its
    // existing elements when one is pushed at the back.
    void lend(const std::string& name, std::vector<uint8_t> bytes) {
        lentBytes.push_back(std::move(bytes));
        lentNames.push_back(name);
        platform::addEmbeddedFile(name.c_str(), lentBytes.back().data(), lentBytes.back().size());
    }

    // Entry 0 the module, 1 the beep, 2 the left-only tone.
    void loadTestList(const std::string& list = "tests\\orders.mod\r\ntests\\beep.ogg\r\ntests\\left44k.ogg\r\n") {
        // Always lent under the same name, so a test that loads twice removes that name between
        // the loads.
        lend("tests\\sounds.txt", bytesOf(list));
        sound.init(kRate);
        // The fixture's null device opens at once, so a disabled manager here means the test
        // cannot go on.
        ASSERT_EQ(sound.disabled, 0);
        ASSERT_TRUE(sound.loadList("tests\\sounds.txt"));
    }

    // Interleaved samples, two per frame, as 4000 frames giving 8000 samples in the late-device
    // test shows.
    std::vector<int16_t> pull(size_t frames) { return device.pull(static_cast<int>(frames)); }

    ResourceStreams streams;
    // Declared before sound, which takes it by reference and is built after it.
    platform::NullAudioDevice device;
    SoundManager sound{device};
    std::deque<std::vector<uint8_t>> lentBytes;
    std::vector<std::string> lentNames;
};

// --- start-up ---------------------------------------------------------------------------------

// The retries are the background device's (see background_audio_device_test): a device that
// answers at once is asked once.
TEST_F(SoundManagerTest, InitIsDisabledWithoutAWordWhenTheDeviceRefuses) {
    // Once with a device that opens and once with one whose next open fails: either way one
    // attempt, no output on stderr, and only the refusal disables.
    for (const bool refuses : {false, true}) {
        platform::NullAudioDevice refusing;
        if (refuses) refusing.failNextOpens(1);
        SoundManager manager(refusing);
        testing::internal::CaptureStderr();
        manager.init(kRate);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no sound is no error";
        EXPECT_EQ(refusing.openAttempts(), 1);
        EXPECT_EQ(manager.disabled != 0, refuses);
    }
}

// The window does not wait for the card: what the game asks before the device is there (the
// player's volumes, the title tune from its order) is what it hears once the device opens.
TEST_F(SoundManagerTest, CallsMadeBeforeTheDeviceOpensAreHeardOnceItDoes) {
    // The same four calls are made later on the fixture's device, which was there from the start,
    // so the two outputs can be compared sample by sample.
    const auto startTitleMusic = [](SoundManager& manager) {
        manager.setVolumes(0.3f, 0.5f);
        manager.playLooped(0);
        manager.setMusicOrder(2);
        manager.followDevice();
    };
    platform::NullAudioDevice late;
    // The device stays in its opening state until finishOpening is called.
    late.openLate();
    SoundManager waiting(late);
    lend("tests\\sounds.txt", bytesOf("tests\\orders.mod\r\ntests\\beep.ogg\r\n"));
    waiting.init(kRate);
    ASSERT_TRUE(waiting.loadList("tests\\sounds.txt"));
    startTitleMusic(waiting);
    EXPECT_EQ(waiting.disabled, 0);
    // The list loads while the device is still opening.
    EXPECT_EQ(waiting.count, 2);
    EXPECT_EQ(late.pull(4000), std::vector<int16_t>(8000, 0)) << "nothing is pulled before the device is there";

    // The device is now open, but the manager learns of it only at its next followDevice.
    late.finishOpening(true);
    waiting.followDevice();
    ASSERT_EQ(waiting.disabled, 0);
    // The same calls on a device that was there from the start.
    sound.init(kRate);
    ASSERT_TRUE(sound.loadList("tests\\sounds.txt"));
    startTitleMusic(sound);
    // Both devices have had the same calls, so their first 6000 frames should match within the
    // dither.
    const std::vector<int16_t> heard = late.pull(6000);
    const std::vector<int16_t> expected = pull(6000);
    EXPECT_GT(rms(heard, 1000, 6000), kAudible);
    // The module player dithers: a step either way.
    int worst = 0;
    for (size_t i = 0; i < heard.size(); ++i) worst = std::max(worst, std::abs(heard[i] - expected[i]));
    EXPECT_LE(worst, 2);
}

// A device that never comes leaves the game as silent as one refused at once, and frees what
// was loaded for it.
TEST_F(SoundManagerTest, ADeviceThatNeverOpensDisablesTheManager) {
    // Like the test above, but the opening fails after the list was loaded and an order was set.
    platform::NullAudioDevice late;
    late.openLate();
    SoundManager waiting(late);
    lend("tests\\sounds.txt", bytesOf("tests\\orders.mod\r\ntests\\beep.ogg\r\n"));
    waiting.init(kRate);
    ASSERT_TRUE(waiting.loadList("tests\\sounds.txt"));
    waiting.setMusicOrder(2);
    EXPECT_EQ(waiting.musicOrder(), 2);
    late.finishOpening(false);
    EXPECT_EQ(waiting.disabled, 0) << "noticed once a frame, not from the device's thread";
    waiting.followDevice();
    // After followDevice the manager is disabled, its list and module freed, its mixer closed, and
    // music order reads 0.
    EXPECT_EQ(waiting.disabled, 1);
    EXPECT_EQ(waiting.count, 0);
    EXPECT_EQ(waiting.module, nullptr);
    EXPECT_FALSE(waiting.mixer().isOpen());
    EXPECT_EQ(waiting.musicOrder(), 0);
    EXPECT_EQ(waiting.playByName("tests\\beep.ogg"), 0);
    // Failing this way raises no fatal message, just as a refusal at once does not.
    EXPECT_TRUE(fatalMessages.empty());
}

TEST_F(SoundManagerTest, ADisabledManagerDoesNothing) {
    // The open fails, and the assertions below show init tries it once.
    device.failNextOpens(11);
    lend("tests\\sounds.txt", bytesOf("tests\\orders.mod\r\ntests\\beep.ogg\r\n"));
    sound.init(kRate);
    ASSERT_EQ(sound.disabled, 1);
    // While disabled, loadList reports success for any list, even a missing one, and loads
    // nothing.
    EXPECT_TRUE(sound.loadList("tests\\sounds.txt"));
    EXPECT_TRUE(sound.loadList("tests\\no such list.txt"));
    EXPECT_EQ(sound.count, 0);
    EXPECT_EQ(sound.play(1), 0);
    EXPECT_EQ(sound.playLooped(1), 0);
    EXPECT_EQ(sound.playByName("tests\\beep.ogg"), 0);
    EXPECT_EQ(sound.musicOrder(), 0);
    EXPECT_EQ(sound.find("tests\\beep.ogg"), 0);
    sound.setVolumes(0.3f, 0.4f);
    sound.pauseAll();
    sound.setEffectsEnabled(false);
    sound.setLoopsEnabled(false);
    sound.stop(0);
    sound.stopChannel(5);
    sound.setMusicOrder(3);
    sound.shutdown();
    // The switches and volume calls above left the defaults untouched.
    EXPECT_EQ(sound.effectsOn, 1);
    EXPECT_EQ(sound.loopsOn, 1);
    EXPECT_EQ(sound.effectsVolume, 1.0f);
    EXPECT_EQ(device.openAttempts(), 1);
    EXPECT_TRUE(fatalMessages.empty());
}

// --- the list -----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, LoadsTheListWithTheMusicFirst) {
    // Entry 0 becomes the module, so samples[0] stays empty while effects fill samples[1] and [2].
    loadTestList();
    EXPECT_TRUE(fatalMessages.empty());
    ASSERT_EQ(sound.count, 3);
    EXPECT_STREQ(sound.names[0], "tests\\orders.mod");
    EXPECT_STREQ(sound.names[2], "tests\\left44k.ogg");
    EXPECT_EQ(sound.musicIsModule, 1);
    EXPECT_EQ(sound.musicIsStream, 0);
    EXPECT_NE(sound.module, nullptr);
    EXPECT_EQ(sound.samples[0], nullptr);
    EXPECT_NE(sound.samples[1], nullptr);
    EXPECT_NE(sound.samples[2], nullptr);
}

// A missing list returns false and raises exactly one fatal message naming it.
TEST_F(SoundManagerTest, AMissingListIsReportedAndLeavesTheListEmpty) {
    sound.init(kRate);
    EXPECT_FALSE(sound.loadList("tests\\missing.txt"));
    EXPECT_EQ(sound.count, 0);
    ASSERT_EQ(fatalMessages.size(), 1u);
    EXPECT_NE(fatalMessages[0].find("File tests\\missing.txt not found."), std::string::npos);
}

// One module and 49 beeps make 50 entries; the two left-only tones after them are past the limit.
TEST_F(SoundManagerTest, AListLongerThanFiftyIsCutWithAMessage) {
    std::string list = "tests\\orders.mod\r\n";
    for (int i = 1; i < 50; ++i) list += "tests\\beep.ogg\r\n";
    list += "tests\\left44k.ogg\r\ntests\\left44k.ogg\r\n";
    lend("tests\\long.txt", bytesOf(list));
    sound.init(kRate);
    testing::internal::CaptureStderr();
    // The cut goes to stderr, not the fatal handler: the load still succeeds, the entries past 50
    // are not findable and the 50th entry is loaded.
    EXPECT_TRUE(sound.loadList("tests\\long.txt"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound.count, 50);
    EXPECT_NE(said.find("more than 50 sounds"), std::string::npos) << said;
    EXPECT_NE(said.find("tests\\left44k.ogg"), std::string::npos) << said;
    EXPECT_EQ(sound.find("tests\\left44k.ogg"), -1);
    EXPECT_NE(sound.samples[49], nullptr);
    EXPECT_TRUE(fatalMessages.empty());
}

// A bad effect, a bad module, an effect where the module belongs, and text that starts like a WAV
// header: each gives exactly this one message.
TEST_F(SoundManagerTest, AFileTheDecodersRejectIsReportedAsUndecodable) {
    struct Case {
        const char* list;
        const char* message;
    } cases[] = {
        {"tests\\orders.mod\r\ntests\\noise.ogg\r\n", "File tests\\noise.ogg cannot be decoded."},
        {"tests\\noise.mod\r\ntests\\beep.ogg\r\n", "File tests\\noise.mod cannot be decoded."},
        {"tests\\beep.ogg\r\ntests\\beep.ogg\r\n", "File tests\\beep.ogg cannot be decoded."},  // no module
        {"music.wav\r\ntests\\beep.ogg\r\n", "File music.wav cannot be decoded."},
    };
    lend("music.wav", bytesOf("RIFF, but nothing more"));
    for (const Case& c : cases) {
        fatalMessages.clear();
        loadTestList(c.list);
        ASSERT_EQ(fatalMessages.size(), 1u) << c.list;
        EXPECT_EQ(fatalMessages[0], c.message);
        // What did load still plays; the rest stays quiet.
        sound.play(0);
        sound.play(1);
        pull(kBeepFrames);
        sound.shutdown();
        platform::removeEmbeddedFile("tests\\sounds.txt");
    }
}

// The missing entry still takes its slot: count stays 3, playing slot 1 returns -1 and slot 2
// plays.
TEST_F(SoundManagerTest, AMissingListedFileIsReportedOnce) {
    loadTestList("tests\\orders.mod\r\ntests\\gone.ogg\r\ntests\\beep.ogg\r\n");
    ASSERT_EQ(fatalMessages.size(), 1u);
    EXPECT_NE(fatalMessages[0].find("File tests\\gone.ogg not found."), std::string::npos);
    EXPECT_EQ(sound.count, 3);
    EXPECT_EQ(sound.play(1), -1);
    EXPECT_GE(sound.play(2), 0);
}

TEST_F(SoundManagerTest, FindMatchesTheEntryAtTheEndOfTheName) {
    // The entries share tails: "sfx\beep.ogg", "tests\beep.ogg" and "beep.ogg" all end in
    // "beep.ogg".
    loadTestList("tests\\orders.mod\r\nsfx\\beep.ogg\r\ntests\\beep.ogg\r\nbeep.ogg\r\n");
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"tests\\orders.mod", 0},
        {"sfx\\beep.ogg", 1},
        {"resources\\sfx\\beep.ogg", 1},  // the entry is a trailing part of the name
        {"tests\\beep.ogg", 2},
        {"beep.ogg", 3},
        {"eep.ogg", -1},  // the name is only part of the entries
        {"tests\\BEEP.OGG", -1},
        {"", -1},
        {nullptr, -1},
    };
    // For "resources\sfx\beep.ogg" both entry 1 and entry 3 are trailing parts of the name, and 1
    // is expected; for "tests\beep.ogg" entries 2 and 3 are, and 2 is expected: the earliest entry
    // that fits. Matching is case-sensitive, and an empty or null name finds nothing.
    for (const Case& c : cases) EXPECT_EQ(sound.find(c.name), c.index) << (c.name ? c.name : "null");
}

TEST_F(SoundManagerTest, TheShippedList) {
    const char* shipped[] = {"resources\\sounds.txt", "resources\\sfx\\shakestack.it", "resources\\sfx\\select.ogg",
                             "resources\\sfx\\countup.ogg"};
    // Skipped unless all four shipped files are embedded in this build.
    for (const char* name : shipped)
        if (platform::findEmbeddedFile(name) == nullptr) GTEST_SKIP() << name << " is not built in yet";
    sound.init(kRate);
    ASSERT_TRUE(sound.loadList("resources\\sounds.txt"));
    EXPECT_TRUE(fatalMessages.empty()) << fatalMessages.front();
    EXPECT_EQ(sound.count, 13);
    EXPECT_EQ(sound.musicIsModule, 1);
    EXPECT_EQ(sound.find("resources\\sfx\\select.ogg"), 3);
    EXPECT_EQ(sound.find("resources\\sfx\\countup.ogg"), 12);

    // Title music: the song restarted, then the jump.
    sound.playLooped(0);
    sound.setMusicOrder(19);
    EXPECT_EQ(sound.musicOrder(), 19);
    EXPECT_GT(rms(pull(kRate)), kAudible);
    EXPECT_GE(sound.musicOrder(), 19);
    EXPECT_LE(sound.musicOrder(), 21);
    // Every jump reads back at once as the order asked for.
    for (int order : {0, 14, 22, 24, 26}) {
        sound.setMusicOrder(order);
        EXPECT_EQ(sound.musicOrder(), order);
    }
}

// --- playing ------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, AnEffectPlayedOnceIsHeardOnceThenSilence) {
    loadTestList();
    const int channel = sound.playByName("tests\\beep.ogg");
    EXPECT_GE(channel, 0);
    const auto out = pull(4 * kBeepFrames);
    // The first and last 100 frames are left out of the audible window, and the silent one starts
    // just after the beep.
    EXPECT_GT(rms(out, 100, kBeepFrames - 100), kAudible);
    EXPECT_LT(rms(out, kBeepFrames + 10, 4 * kBeepFrames), kSilent);
}

TEST_F(SoundManagerTest, ALoopedEffectRepeats) {
    loadTestList();
    // Looping sets the mark of entry 1, the beep, and the sixth repetition is still heard.
    const int channel = sound.playLoopedByName("tests\\beep.ogg");
    EXPECT_EQ(sound.looped[1], 1);
    const auto out = pull(6 * kBeepFrames);
    EXPECT_GT(rms(out, 5 * kBeepFrames + 100, 6 * kBeepFrames - 100), kAudible);
    sound.stopChannel(channel);
    EXPECT_LT(rms(pull(kBeepFrames)), kSilent);
}

TEST_F(SoundManagerTest, StoppingAnEffectOnlyMakesItsNextPlayOneShot) {
    loadTestList();
    // stopByName clears the loop mark but leaves the channel already looping alone; the next play
    // of it runs once and ends within two beep lengths.
    const int looping = sound.playLooped(1);
    sound.stopByName("tests\\beep.ogg");
    EXPECT_EQ(sound.looped[1], 0);
    pull(3 * kBeepFrames);
    EXPECT_TRUE(sound.mixer().isPlaying(looping)) << "the sound already looping is not cut";
    const int once = sound.play(1);
    pull(2 * kBeepFrames);
    EXPECT_FALSE(sound.mixer().isPlaying(once));
    EXPECT_TRUE(sound.mixer().isPlaying(looping));
}

TEST_F(SoundManagerTest, NamesAndChannelsThatMeanNothingDoNothing) {
    loadTestList();
    // An unknown name returns the music channel rather than -1, while an index outside the list
    // returns -1.
    EXPECT_EQ(sound.playByName("tests\\unknown.ogg"), sound.musicChannel);
    EXPECT_EQ(sound.playLoopedByName("tests\\unknown.ogg"), sound.musicChannel);
    EXPECT_EQ(sound.play(3), -1);
    EXPECT_EQ(sound.play(-7), -1);
    sound.stop(3);
    sound.stop(-7);
    sound.stopByName("tests\\unknown.ogg");
    const int channel = sound.play(1);
    // Channel -1 is ignored by stop and pause, so the beep is still heard after these calls.
    sound.stopChannel(-1);
    sound.setChannelPaused(-1, true);
    EXPECT_GT(rms(pull(kBeepFrames / 2), 100, kBeepFrames / 2), kAudible);
    // Pausing the real channel silences it; stopping it while paused keeps it silent after the
    // resume.
    sound.setChannelPaused(channel, true);
    EXPECT_LT(rms(pull(kBeepFrames)), kSilent);
    sound.setChannelPaused(channel, false);
    sound.stopChannel(channel);
    EXPECT_LT(rms(pull(kBeepFrames)), kSilent);
}

TEST_F(SoundManagerTest, PauseAllAndResumeAll) {
    loadTestList();
    sound.playLooped(0);
    sound.setMusicOrder(2);
    sound.playLooped(1);
    ASSERT_GT(rms(pull(2000), 500, 2000), kAudible);

    // pauseAll silences music and effects and clears effectsOn, but the music keeps its order.
    sound.pauseAll();
    EXPECT_EQ(sound.effectsOn, 0);
    EXPECT_LT(rms(pull(kBeepFrames * 2)), kSilent);
    EXPECT_EQ(sound.musicOrder(), 2);

    sound.resumeAll();
    EXPECT_EQ(sound.effectsOn, 1);
    EXPECT_GT(rms(pull(2000)), kAudible);
}

TEST_F(SoundManagerTest, PauseAndResumeTheMusicAlone) {
    loadTestList();
    sound.play(0);
    sound.setMusicOrder(2);
    pull(1000);
    // pauseMusic leaves effects playable: the beep is heard while the music stays paused, and the
    // music comes back on resumeMusic.
    sound.pauseMusic();
    EXPECT_LT(rms(pull(2000)), kSilent);
    sound.play(1);
    EXPECT_GT(rms(pull(2000), 100, 2000), kAudible);
    pull(kBeepFrames);
    sound.resumeMusic();
    EXPECT_GT(rms(pull(2000)), kAudible);
}

TEST_F(SoundManagerTest, TheEffectsVolumeScalesEffects) {
    loadTestList();
    sound.play(1);
    const double full = rms(pull(kBeepFrames), 100, kBeepFrames - 100);
    struct Case {
        float volume;
        double ratio;
    } cases[] = {{0.5f, 127 / 255.0}, {0.25f, 63 / 255.0}, {0.0f, 0.0}, {1.0f, 1.0}};
    for (const Case& c : cases) {
        sound.setVolumes(c.volume, 1.0f);
        EXPECT_EQ(sound.effectsVolume, c.volume);
        sound.play(1);
        EXPECT_NEAR(rms(pull(kBeepFrames), 100, kBeepFrames - 100) / full, c.ratio, 0.01) << c.volume;
    }
}

TEST_F(SoundManagerTest, TheMusicVolumeScalesTheModule) {
    loadTestList();
    sound.play(0);
    sound.setMusicOrder(2);
    const double full = rms(pull(4000), 1000, 4000);
    sound.setVolumes(0.0f, 0.5f);
    // The music volume scales the module the same way; a volume above 1 plays at full level.
    EXPECT_NEAR(rms(pull(4000), 1000, 4000) / full, 127 / 255.0, 0.02);
    sound.setVolumes(1.0f, 0.0f);
    EXPECT_LT(rms(pull(2000)), kSilent);
    sound.setVolumes(1.0f, 7.0f);  // out of range is full, not garbage
    EXPECT_NEAR(rms(pull(4000), 1000, 4000) / full, 1.0, 0.02);
}

TEST_F(SoundManagerTest, SetMusicOrderPlaysFromThatOrder) {
    loadTestList();
    // Playing entry 0 returns the music channel; order 0 of the fixture module is silent, so sound
    // starts only after the jump to order 2.
    EXPECT_EQ(sound.play(0), sound.musicChannel);
    EXPECT_LT(rms(pull(2000)), kSilent);  // order 0 of the fixture is silent
    EXPECT_EQ(sound.musicOrder(), 0);
    sound.setMusicOrder(2);
    EXPECT_EQ(sound.musicOrder(), 2);
    EXPECT_GT(rms(pull(2000), 500, 2000), kAudible);
    EXPECT_EQ(sound.musicOrder(), 2);
    // Playing the music again restarts the song.
    sound.playLooped(0);
    EXPECT_EQ(sound.musicOrder(), 0);
    EXPECT_LT(rms(pull(2000)), kSilent);
}

TEST_F(SoundManagerTest, TheEffectsSwitchStopsTheMusicOnlyWhenItWasNotStartedLooped) {
    // Each round reloads after a shutdown, so the music's start is the only difference between
    // them.
    for (bool startedLooped : {false, true}) {
        SCOPED_TRACE(startedLooped ? "started looped" : "started once");
        loadTestList();
        if (startedLooped) sound.playLooped(0);
        else sound.play(0);
        sound.setMusicOrder(2);
        pull(1000);
        // Turning effects off stops the music started with play but not the music started with
        // playLooped.
        sound.setEffectsEnabled(false);
        EXPECT_EQ(sound.effectsOn, 0);
        const double level = rms(pull(2000));
        if (startedLooped) EXPECT_GT(level, kAudible);
        else EXPECT_LT(level, kSilent);
        sound.setEffectsEnabled(true);
        sound.shutdown();
        platform::removeEmbeddedFile("tests\\sounds.txt");
    }
}

TEST_F(SoundManagerTest, TheLoopsSwitch) {
    loadTestList();
    sound.playLooped(0);
    sound.setMusicOrder(2);
    const int countup = sound.playLooped(1);
    pull(1000);

    // Turning loops off clears the effects' loop marks, keeps the music's, and stops the music;
    // the looping effect is stopped by hand so the silence is the music's.
    sound.setLoopsEnabled(false);
    EXPECT_EQ(sound.loopsOn, 0);
    EXPECT_EQ(sound.looped[0], 1) << "the music keeps its mark";
    EXPECT_EQ(sound.looped[1], 0) << "effects lose theirs";
    sound.stopChannel(countup);
    EXPECT_LT(rms(pull(2000)), kSilent) << "the music stopped";

    // Turning loops back on restarts the music at order 0; asking again while already on restarts
    // nothing.
    sound.setLoopsEnabled(true);
    EXPECT_EQ(sound.musicOrder(), 0) << "the music starts over";
    sound.setMusicOrder(2);
    EXPECT_GT(rms(pull(2000), 500, 2000), kAudible);
    sound.setLoopsEnabled(true);  // no change, nothing happens
    EXPECT_EQ(sound.musicOrder(), 2);
}

TEST_F(SoundManagerTest, StreamedMusicStartsPausedAndFollowsTheMusicVolume) {
    // The WAV fixture as the music entry makes the music a stream, which has no order and reads 0.
    lend("music.wav", readFixture("music8.wav"));
    loadTestList("music.wav\r\ntests\\beep.ogg\r\n");
    EXPECT_TRUE(fatalMessages.empty());
    EXPECT_EQ(sound.musicIsStream, 1);
    EXPECT_EQ(sound.musicOrder(), 0);

    sound.setVolumes(1.0f, 0.0f);  // before the music starts, as start-up does
    const int channel = sound.play(0);
    EXPECT_EQ(channel, sound.musicChannel);
    EXPECT_GE(channel, 0);
    // A stream starts paused, so it sounds only after resumeAll, and here at volume 0 it stays
    // silent.
    sound.resumeAll();
    EXPECT_LT(rms(pull(2000)), kSilent);

    sound.setVolumes(1.0f, 1.0f);
    // Measured in the second second of play.
    EXPECT_GT(rms(pull(kRate * 2), kRate, kRate * 2), kAudible) << "it loops";
    sound.stop(0);
    EXPECT_LT(rms(pull(2000)), kSilent);
}

TEST_F(SoundManagerTest, ShutdownAndInitAgainAtAnotherRate) {
    loadTestList();
    sound.playLooped(0);
    sound.play(1);
    // After shutdown the device is closed, the list empty, play gives -1 and order jumps are
    // ignored.
    sound.shutdown();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(sound.count, 0);
    EXPECT_EQ(sound.play(1), -1);
    sound.setMusicOrder(2);
    EXPECT_EQ(sound.musicOrder(), 0);

    sound.init(44100);
    EXPECT_EQ(device.rate(), 44100);
    // The list stays lent, so the same three entries load again at the new rate.
    ASSERT_TRUE(sound.loadList("tests\\sounds.txt"));
    EXPECT_EQ(sound.count, 3);
    sound.play(1);
    const auto out = pull(4 * kBeepFrames);
    // Still 0.2 s long at the new rate: 8820 frames.
    EXPECT_GT(rms(out, 2 * kBeepFrames - 200, 2 * kBeepFrames - 50), kAudible);
    EXPECT_LT(rms(out, 2 * kBeepFrames + 20, 4 * kBeepFrames), kSilent);
}

}  // namespace

namespace {

// The sound card through SDL, as the game uses it. Without a card the manager is disabled
// after its attempts (cut short here by the end of the manager); with SDL's dummy driver it
// runs. Neither says a word.
TEST(SoundManagerOnTheRealDevice, RunsOrStaysSilentWithoutAMessage) {
    // The driver variable as it was, put back after both rounds.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old != nullptr ? old : "";
    // An empty driver unsets the variable, so SDL picks its default.
    for (const char* driver : {"", "dummy"}) {
        SCOPED_TRACE(*driver ? driver : "default driver");
        if (*driver) setenv("SDL_AUDIODRIVER", driver, 1);
        else unsetenv("SDL_AUDIODRIVER");
        testing::internal::CaptureStderr();
        {
            // Built without a device, so it opens the real one, in the background.
            SoundManager sound;
            sound.init(44100);
            EXPECT_EQ(sound.disabled, 0) << "the device opens in the background";
            // Only with the dummy driver does the test wait for the open to finish; with the
            // default one the manager may still be opening when it is destroyed.
            if (*driver) {
                while (sound.mixer().deviceStatus() == platform::AudioDevice::Status::Opening)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sound.followDevice();
                EXPECT_EQ(sound.disabled, 0);
            }
            sound.setVolumes(0.5f, 0.5f);
            sound.pauseAll();
            sound.resumeAll();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    if (old != nullptr) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
