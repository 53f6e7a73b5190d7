#include "app/settings.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/high_scores.h"
#include "app/version.h"
#include "app/window_size.h"
#include "platform/atomic_file.h"
#include "platform/record_bytes.h"
#include "platform/registry.h"

namespace app {

Settings theSettings;
VersionRecord programVersion{kVersionMajor, kVersionMinor};
VersionRecord versionRecord{0, 0};

namespace {

constexpr const char* kSettingsValue = "Settings";
constexpr const char* kVersionValue = "Version";
constexpr const char* kInstallVersionValue = "InstallVersion";

// The sliders run 0..100; a damaged record must not hand the sound code a NaN or a wild level.
float volumeFrom(float stored, float fallback) {
    if (std::isnan(stored)) return fallback;
    return std::fmin(std::fmax(stored, 0.0f), 100.0f);
}

bool writeVersion(const char* key, const char* value) {
    return platform::registryWrite(key, value, versionRecord.data(), versionRecord.size());
}

}  // namespace

void encodeSettings(const Settings& settings, uint8_t (&record)[kSettingsRecordSize]) {
    for (uint8_t& byte : record) byte = 0;
    record[0] = settings.forcedFullscreen;
    record[1] = settings.windowed;
    platform::storeInt32(record + 4, settings.colourDepth);
    platform::storeFloat32(record + 8, settings.musicVolume);
    platform::storeFloat32(record + 12, settings.effectsVolume);
    platform::storeInt32(record + 16, settings.systemCursor);
    platform::storeInt32(record + 20, settings.windowX);
    platform::storeInt32(record + 24, settings.windowY);
    record[28] = settings.hintsEnabled;
    for (size_t mode = 0; mode < settings.showInstructions.size(); ++mode)
        record[29 + mode] = settings.showInstructions[mode];
}

Settings decodeSettings(const uint8_t (&record)[kSettingsRecordSize]) {
    const Settings defaults;
    Settings settings;
    settings.forcedFullscreen = record[0];
    settings.windowed = record[1];
    settings.colourDepth = platform::loadInt32(record + 4);
    settings.musicVolume = volumeFrom(platform::loadFloat32(record + 8), defaults.musicVolume);
    settings.effectsVolume = volumeFrom(platform::loadFloat32(record + 12), defaults.effectsVolume);
    settings.systemCursor = platform::loadInt32(record + 16);
    settings.windowX = platform::loadInt32(record + 20);
    settings.windowY = platform::loadInt32(record + 24);
    settings.hintsEnabled = record[28];
    for (size_t mode = 0; mode < settings.showInstructions.size(); ++mode)
        settings.showInstructions[mode] = record[29 + mode];
    return settings;
}

namespace {

// The window's place is written from a thread of its own; the two writers take turns.
std::mutex settingsWrite;
std::atomic<uint64_t> generation{0};

bool writeSettings(const Settings& settings) {
    uint8_t record[kSettingsRecordSize];
    encodeSettings(settings, record);
    return platform::registryWrite(kSettingsKey, kSettingsValue, record, sizeof record);
}

}  // namespace

bool saveSettings() {
    const std::lock_guard<std::mutex> lock(settingsWrite);
    ++generation;
    return writeSettings(theSettings);
}

uint64_t settingsGeneration() { return generation; }

bool saveSettingsUnlessNewer(const Settings& settings, uint64_t since) {
    const std::lock_guard<std::mutex> lock(settingsWrite);
    if (generation != since) return true;
    return writeSettings(settings);
}

void resetSettings() {
    Settings defaults;
    defaults.windowX = theSettings.windowX;
    defaults.windowY = theSettings.windowY;
    defaults.showInstructions = theSettings.showInstructions;
    theSettings = defaults;
}

bool resetDisplaySettings() {
    const Settings before = theSettings;
    const Settings defaults;
    theSettings.windowed = defaults.windowed;
    theSettings.colourDepth = defaults.colourDepth;
    theSettings.forcedFullscreen = defaults.forcedFullscreen;
    return !(theSettings == before);
}

namespace {

// The stored record when it is whole; a shorter, unreadable or missing one gives nothing.
bool readStoredRecord(Settings& out) {
    // Only the first 36 bytes of a longer value are ours; a shorter one cannot be a record.
    uint8_t record[kSettingsRecordSize] = {};
    if (!platform::registryRead(kSettingsKey, kSettingsValue, record, sizeof record)) return false;
    out = decodeSettings(record);
    return true;
}

// Only a whole record naming this version counts; anything else, damaged or another version's,
// is written afresh. Nothing else follows from it: a flipped bit looks just like another version,
// and every saved game is checked whole when it is continued.
bool storedVersionIsOurs() {
    VersionRecord stored{};
    return platform::registryReadExact(kSettingsKey, kVersionValue, stored.data(), stored.size()) &&
           stored == programVersion;
}

}  // namespace

Settings readSettings() {
    // Without a whole record, the first run's defaults stand.
    Settings settings;
    readStoredRecord(settings);
    return settings;
}

void loadSettings() {
    writeVersion(kInstallKey, kInstallVersionValue);

    if (!readStoredRecord(theSettings)) {
        theSettings = Settings{};
        saveSettings();
    }

    const bool ours = storedVersionIsOurs();
    versionRecord = programVersion;
    if (!ours) writeVersion(kSettingsKey, kVersionValue);
}

void removeStoreLeftovers() {
    const char* const records[] = {kSettingsValue, kVersionValue, kHighScoresValue, kWindowSizeValue};
    const char* const installRecords[] = {kInstallVersionValue};
    platform::removeRegistryLeftovers(kSettingsKey, records);
    platform::removeRegistryLeftovers(kInstallKey, installRecords);
}

}  // namespace app
