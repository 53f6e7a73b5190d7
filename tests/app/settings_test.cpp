/*
 * Tests the settings record's byte layout and decoding, the version reset, and loadSettings over
 * the fixture's store. The store cases cover a first run, records of every length, any Version
 * record, a damaged Settings value, an interrupted save and an unwritable folder. customised()
 * gives a settings value that the tests can tell apart from the defaults. kSaves names the four
 * saved-game files placed in work_, which show that loading never removes them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/version.h"
#include "modes/save_layout.h"
#include "settings_store_fixture.h"

using app::HighScoreTable;
using app::Settings;
using app::decodeSettings;
using app::encodeSettings;
using app::insertHighScore;
using app::kSettingsRecordSize;
using app::loadHighScores;
using app::loadSettings;
using app::programVersion;
using app::resetSettings;
using app::saveHighScores;
using app::saveSettings;
using app::theHighScores;
using app::theSettings;
using app::versionRecord;

namespace {

// A reset keeps only this value's window position and instruction flags, as customisedAfterReset
// shows.
Settings customised() {
    Settings settings;
    settings.forcedFullscreen = 1;
    settings.windowed = 0;
    settings.colourDepth = 16;
    settings.musicVolume = 10.0f;
    settings.effectsVolume = 20.0f;
    settings.systemCursor = 1;
    settings.windowX = 100;
    settings.windowY = 200;
    settings.hintsEnabled = 0;
    settings.showInstructions = {0, 1, 0, 0};
    return settings;
}

// What a version reset must turn `customised()` into.
Settings customisedAfterReset() {
    Settings settings;
    settings.windowX = 100;
    settings.windowY = 200;
    settings.showInstructions = {0, 1, 0, 0};
    return settings;
}

// This program's "Version" record, and the versions on either side of it.
const std::vector<uint8_t> kOurVersion{app::kVersionMajor, app::kVersionMinor};
// The cast keeps each neighbouring version to one byte; kNextMajor has minor 0.
const std::vector<uint8_t> kMinorBefore{app::kVersionMajor, uint8_t(app::kVersionMinor - 1)};
const std::vector<uint8_t> kMinorAfter{app::kVersionMajor, uint8_t(app::kVersionMinor + 1)};
const std::vector<uint8_t> kNextMajor{uint8_t(app::kVersionMajor + 1), 0};

// File names of saved-game slots 0 to 3.
const char* const kSaves[] = {modes::saveFileName(0), modes::saveFileName(1), modes::saveFileName(2),
                              modes::saveFileName(3)};

}  // namespace

// colourDepth 0x01020304 is stored as 04 03 02 01, so it is little-endian; windowX -2 is stored as
// FE FF FF FF; 10.0f, 0x41200000, is stored as 00 00 20 41. Filling the buffer with 0xEE first
// shows the padding is written as zeros. The record totals 36 bytes.
TEST(SettingsRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    Settings settings = customised();
    settings.colourDepth = 0x01020304;
    settings.windowX = -2;
    uint8_t record[kSettingsRecordSize];
    std::fill(std::begin(record), std::end(record), 0xEE);
    encodeSettings(settings, record);

    const uint8_t expected[kSettingsRecordSize] = {1,    0,    0,    0,        // forcedFullscreen, windowed, padding
                                                   0x04, 0x03, 0x02, 0x01,     // colourDepth
                                                   0x00, 0x00, 0x20, 0x41,     // musicVolume 10.0
                                                   0x00, 0x00, 0xA0, 0x41,     // effectsVolume 20.0
                                                   1,    0,    0,    0,        // systemCursor
                                                   0xFE, 0xFF, 0xFF, 0xFF,     // windowX -2
                                                   200,  0,    0,    0,        // windowY
                                                   0,    0,    1,    0,    0,  // hintsEnabled, showInstructions
                                                   0,    0,    0};             // padding
    EXPECT_TRUE(std::equal(std::begin(record), std::end(record), std::begin(expected)));
    // Decoding the bytes gives back the same settings.
    EXPECT_EQ(decodeSettings(record), settings);
}

// NaN becomes 50, -5 becomes 0, 1e30 and infinity become 100, and 42.5 in range is unchanged.
TEST(SettingsRecord, DamagedVolumesAreBroughtIntoTheSliderRange) {
    struct Case {
        float stored;
        float music;
    };
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 50.0f},
                          {-5.0f, 0.0f},
                          {1e30f, 100.0f},
                          {std::numeric_limits<float>::infinity(), 100.0f},
                          {42.5f, 42.5f}};
    for (const Case& c : cases) {
        Settings settings;
        settings.musicVolume = c.stored;
        uint8_t record[kSettingsRecordSize];
        encodeSettings(settings, record);
        EXPECT_EQ(decodeSettings(record).musicVolume, c.music) << c.stored;
    }
}

TEST(SettingsRecord, ResetKeepsWindowPositionAndInstructionFlags) {
    theSettings = customised();
    resetSettings();
    EXPECT_EQ(theSettings, customisedAfterReset());
}

// Whatever memory held before, a missing store gives defaults and writes Settings and Version.
TEST_F(SettingsStoreTest, FirstRunWritesDefaultsAndBothVersionRecords) {
    theSettings = customised();  // whatever memory held, a first run starts from the defaults
    loadSettings();

    EXPECT_EQ(theSettings, Settings{});
    EXPECT_EQ(theSettings.windowX, -1);
    EXPECT_EQ(theSettings.showInstructions, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(storedValue("Settings"), settingsBytes(Settings{}));
    EXPECT_EQ(storedValue("Version"), kOurVersion);
    // The install record is written before anything is read, so the first load stores 0, 0.
    EXPECT_EQ(readFile(installFolder() / "InstallVersion"), (std::vector<uint8_t>{0, 0}));

    loadSettings();  // start-up loads twice
    // By the second load, the install record carries this program's version.
    EXPECT_EQ(readFile(installFolder() / "InstallVersion"), kOurVersion);
    EXPECT_EQ(storedValue("Version"), kOurVersion);
    EXPECT_EQ(theSettings, Settings{});
}

TEST_F(SettingsStoreTest, StoredValueOfEachLengthIsReadOrTreatedAsFirstRun) {
    struct Case {
        size_t length;
        bool read;
    };
    // Lengths around the 36-byte record: under 36 bytes is treated as a first run and the defaults
    // are written back, while 36 or more reads the first 36 and ignores the 0x5A filler.
    const Case cases[] = {{0, false}, {1, false}, {35, false}, {36, true}, {37, true}, {400, true}};
    for (const Case& c : cases) {
        resetProcessRecords();
        // The record's bytes, cut short or padded with filler to the length under test.
        const std::vector<uint8_t> record = settingsBytes(customised());
        // For 400 bytes, the record is followed by 364 filler bytes; for 1 byte, only the record's
        // first byte is kept.
        std::vector<uint8_t> bytes(c.length, 0x5A);
        std::copy_n(record.begin(), std::min(c.length, record.size()), bytes.begin());
        storeValue("Settings", bytes);
        storeValue("Version", kOurVersion);

        loadSettings();

        EXPECT_EQ(theSettings, c.read ? customised() : Settings{}) << c.length << " bytes";
        if (!c.read) {
            EXPECT_EQ(storedValue("Settings"), settingsBytes(Settings{})) << c.length << " bytes";
        }
    }
}

// A damaged "Version" and another version's look alike, so neither may cost the player anything:
// the settings and the saved games stay, and the record is written afresh.
TEST_F(SettingsStoreTest, NoVersionRecordResetsSettingsOrDeletesSavedGames) {
    // A three-byte record: this version followed by a zero.
    std::vector<uint8_t> longer = kOurVersion;
    longer.push_back(0);
    const std::vector<uint8_t> records[] = {kOurVersion, kMinorBefore, kMinorAfter,          kNextMajor, {0, 1},
                                            {255, 255},  {0, 0},       {app::kVersionMajor}, longer};
    std::vector<std::optional<std::vector<uint8_t>>> versions(std::begin(records), std::end(records));
    // nullopt stands for no Version value at all.
    versions.emplace_back(std::nullopt);
    // Every single flipped bit of this version's record.
    for (int bit = 0; bit < 16; ++bit) {
        std::vector<uint8_t> flipped = kOurVersion;
        // For bit 9: byte 9 / 8 = 1 (the minor) gets mask 1 << 1 = 2.
        flipped[size_t(bit / 8)] ^= uint8_t(1u << (bit % 8));
        versions.emplace_back(flipped);
    }
    // A nonzero score makes the Highscores bytes differ from an empty table's.
    HighScoreTable scores;
    scores.block[2].score[0] = 777;
    const std::vector<uint8_t> scoreBytes = highScoreBytes(scores);

    for (const auto& version : versions) {
        resetProcessRecords();
        // Removes the previous case's Version so that the nullopt case truly has none; the other
        // values are simply overwritten.
        std::filesystem::remove(keyFolder() / "Version");
        storeValue("Settings", settingsBytes(customised()));
        storeValue("Highscores", scoreBytes);
        if (version) storeValue("Version", *version);
        for (const char* save : kSaves) writeFile(work_ / save, {1, 2, 3});

        loadSettings();

        std::string label = "no version";
        if (version) {
            label = "version";
            for (uint8_t byte : *version) label += " " + std::to_string(byte);
        }
        EXPECT_EQ(theSettings, customised()) << label;
        EXPECT_EQ(storedValue("Settings"), settingsBytes(customised())) << label;
        // Whatever was there, the record is rewritten with this version, and versionRecord in
        // memory matches programVersion.
        EXPECT_EQ(storedValue("Version"), kOurVersion) << label;
        EXPECT_EQ(versionRecord, programVersion) << label;
        for (const char* save : kSaves)
            EXPECT_EQ(readFile(work_ / save), (std::vector<uint8_t>{1, 2, 3})) << label << " " << save;
        EXPECT_EQ(storedValue("Highscores"), scoreBytes) << label;
    }
}

// Whatever happened to "Settings", the saved games are not its business.
TEST_F(SettingsStoreTest, ADamagedSettingsRecordGivesDefaultsAndKeepsSavedGames) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<uint8_t> record = settingsBytes(customised());
    const Case cases[] = {
        {"one byte short",
         [&](const auto& path) {
             // 35 bytes, one short of the record.
             writeFile(path, {record.begin(), record.end() - 1});
         }},
        {"missing", [](const auto&) {}},
        {"a folder", [](const auto& path) { std::filesystem::create_directories(path / "inside"); }},
        // Opened without waiting: a pipe under the name must not hang the start.
        {"a pipe", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        // Never read through a link, whatever it points at.
        {"a link to a whole record",
         [&](const auto& path) {
             writeFile(root_ / "elsewhere", record);
             std::filesystem::create_symlink(root_ / "elsewhere", path);
         }},
    };
    for (const Case& c : cases) {
        resetProcessRecords();
        std::filesystem::remove_all(keyFolder());
        std::filesystem::create_directories(keyFolder());
        // Each damage is applied to the Settings path inside an emptied key folder.
        c.damage(keyFolder() / "Settings");
        storeValue("Version", kOurVersion);
        for (const char* save : kSaves) writeFile(work_ / save, {1, 2, 3});

        loadSettings();

        // Each damage gives defaults, and every saved game is still present.
        EXPECT_EQ(theSettings, Settings{}) << c.what;
        for (const char* save : kSaves) EXPECT_TRUE(std::filesystem::exists(work_ / save)) << c.what << " " << save;
        EXPECT_EQ(storedValue("Version"), kOurVersion) << c.what;
    }
}

// The rename gate receives the temporary file's path before the rename; returning false stops the
// save there and saveSettings returns false.
TEST_F(SettingsStoreTest, WriteAbandonedBeforeItsRenameLeavesThePreviousRecord) {
    theSettings = customised();
    ASSERT_TRUE(saveSettings());
    const std::vector<uint8_t> before = *storedValue("Settings");

    // Static so the capture-free lambda can store the path.
    static std::string leftBehind;
    platform::setRegistryRenameGate([](const std::string& temporary) {
        leftBehind = temporary;
        return false;  // the process "dies" here
    });
    theSettings = Settings{};
    EXPECT_FALSE(saveSettings());
    platform::setRegistryRenameGate(nullptr);

    // The new record was complete on disk, beside the old one, never over it.
    ASSERT_TRUE(std::filesystem::exists(leftBehind));
    // The temporary file sits in the value's own folder.
    EXPECT_EQ(std::filesystem::path(leftBehind).parent_path(), keyFolder());
    EXPECT_EQ(readFile(leftBehind), settingsBytes(Settings{}));
    EXPECT_EQ(storedValue("Settings"), before);

    // The next start reads the old record; its next save replaces it and clears the leftover.
    storeValue("Version", kOurVersion);
    // The leftover temporary file does not disturb loading.
    loadSettings();
    EXPECT_EQ(theSettings, customised());
    theSettings.musicVolume = 75.0f;
    EXPECT_TRUE(saveSettings());
    // The next successful save leaves no leftover at that path.
    EXPECT_FALSE(std::filesystem::exists(leftBehind));
    loadSettings();
    EXPECT_EQ(theSettings.musicVolume, 75.0f);
}

// Both saves fail and the values stay in memory, yet "cannot save" appears only once in everything
// written to stderr.
TEST_F(SettingsStoreTest, UnwritableFolderRunsOnMemoryAndSaysSoOnce) {
    // A file where the configuration folder should be: no one, root included, can create it.
    writeFile(root_ / "blocked", {0});
    // With a file at this path, no configuration folder can be made under it.
    setenv("XDG_CONFIG_HOME", (root_ / "blocked").c_str(), 1);

    ::testing::internal::CaptureStderr();
    loadSettings();
    theSettings.musicVolume = 30.0f;
    EXPECT_FALSE(saveSettings());
    loadHighScores();
    // The 500 score goes to the first place of block 0, which is checked below.
    EXPECT_EQ(insertHighScore(0, 500.0f), 0);
    EXPECT_FALSE(saveHighScores());
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(theSettings.musicVolume, 30.0f);
    EXPECT_EQ(theSettings.windowX, -1);
    EXPECT_EQ(versionRecord, programVersion);
    EXPECT_EQ(theHighScores.block[0].score[0], 500);
    size_t first = said.find("cannot save");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("cannot save", first + 1), std::string::npos) << said;
}
