// Arbitrary bytes as the stored "Settings" and "Highscores" values: straight into the record
// readers, then through the store and the loaders that meet them at start-up.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/high_scores.h"
#include "app/settings.h"
#include "platform/registry.h"

using app::HighScoreBlock;
using app::HighScoreTable;
using app::Settings;
using app::decodeHighScores;
using app::decodeSettings;
using app::encodeHighScores;
using app::encodeSettings;
using app::insertHighScore;
using app::kHighScoreModes;
using app::kHighScoreNameLength;
using app::kHighScoreRecordSize;
using app::kHighScoreRows;
using app::kSettingsRecordSize;
using app::kWorldTripCities;
using app::loadHighScores;
using app::loadSettings;
using app::theHighScores;
using app::theSettings;
using app::versionRecord;
using platform::registryWrite;

namespace {

// A store of our own in memory-backed storage when there is some, so the fuzzer never touches a
// real configuration and fsync stays cheap.
std::string scratch;

void useScratchStore() {
    if (!scratch.empty()) return;
    std::string folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/sss-fuzz-XXXXXX");
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    scratch = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

// The settings loader deletes saved games in the working directory: let it do so in the scratch
// folder, and give the caller its own directory back (the replayer reads relative paths).
void loadInScratchFolder() {
    int caller = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (caller < 0 || chdir(scratch.c_str()) != 0) std::abort();
    versionRecord = {0, 0};
    loadSettings();
    loadHighScores();
    if (fchdir(caller) != 0) std::abort();
    close(caller);
}

void check(bool condition) {
    if (!condition) std::abort();
}

void checkTable(const HighScoreTable& table) {
    for (const HighScoreBlock& block : table.block) {
        for (int row = 0; row < kHighScoreRows; ++row) check(block.name[row][kHighScoreNameLength] == '\0');
        for (int32_t city : block.route) check(city >= 0 && city < kWorldTripCities);
    }
}

void checkSettings(const Settings& settings) {
    check(settings.musicVolume >= 0.0f && settings.musicVolume <= 100.0f);
    check(settings.effectsVolume >= 0.0f && settings.effectsVolume <= 100.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    useScratchStore();

    uint8_t settingsRecord[kSettingsRecordSize] = {};
    if (size > 0) std::memcpy(settingsRecord, data, std::min(size, sizeof settingsRecord));
    const Settings settings = decodeSettings(settingsRecord);
    checkSettings(settings);
    encodeSettings(settings, settingsRecord);
    check(decodeSettings(settingsRecord) == settings);

    static uint8_t scoreRecord[kHighScoreRecordSize];
    std::memset(scoreRecord, 0, sizeof scoreRecord);
    if (size > 0) std::memcpy(scoreRecord, data, std::min(size, sizeof scoreRecord));
    const HighScoreTable table = decodeHighScores(scoreRecord);
    checkTable(table);
    encodeHighScores(table, scoreRecord);
    check(decodeHighScores(scoreRecord) == table);

    const char* key = "Software\\byteQuarry\\ShakeStack";
    registryWrite(key, "Settings", data, size);
    registryWrite(key, "Highscores", data, size);
    registryWrite(key, "Version", data, std::min<size_t>(size, 2));
    loadInScratchFolder();
    checkSettings(theSettings);
    checkTable(theHighScores);
    float score = 0.0f;
    if (size >= 4) std::memcpy(&score, data + size - 4, sizeof score);
    int row = insertHighScore(size > 0 ? data[0] % kHighScoreModes : 0, score);
    check(row >= -1 && row < kHighScoreRows);
    return 0;
}
