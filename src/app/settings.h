#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace app {

// The options that persist between runs, stored whole as the 36-byte "Settings" value.
struct Settings {
    uint8_t forcedFullscreen = 0;
    uint8_t windowed = 1;
    int32_t colourDepth = 32;
    float musicVolume = 50.0f;
    float effectsVolume = 100.0f;
    int32_t systemCursor = 0;
    int32_t windowX = -1;
    int32_t windowY = -1;
    uint8_t hintsEnabled = 1;
    std::array<uint8_t, 4> showInstructions{1, 1, 1, 1};

    friend bool operator==(const Settings&, const Settings&) = default;
};

using VersionRecord = std::array<uint8_t, 2>;

inline constexpr size_t kSettingsRecordSize = 36;
inline constexpr const char* kSettingsKey = "Software\\byteQuarry\\ShakeStack";
inline constexpr const char* kInstallKey = "Software\\Brightfen\\ShakeStack";

// The process-wide records. `programVersion` is this program's version (app/version.h); `versionRecord`
// is the one held in memory, 0, 0 until "Version" has been read.
extern Settings theSettings;
extern VersionRecord programVersion;
extern VersionRecord versionRecord;

// Field by field, little-endian; `encodeSettings` writes zero padding.
void encodeSettings(const Settings& settings, uint8_t (&record)[kSettingsRecordSize]);
Settings decodeSettings(const uint8_t (&record)[kSettingsRecordSize]);

// Reads "Settings" (a value shorter than the record counts as a first run, which writes the
// defaults) and writes "Version" afresh when it does not name this version. Neither the settings
// nor the saved games depend on it: each is checked field by field where it is read.
void loadSettings();
// The stored settings, or the first run's, without writing anything (before the window exists).
Settings readSettings();
// True when the record reached the store; a failure leaves the in-memory record in force.
bool saveSettings();
// For a write from another thread: `settings` as they were when saveSettings had been called
// `generation` times. Skipped (true) when the game has saved its own since, which held them too.
uint64_t settingsGeneration();
bool saveSettingsUnlessNewer(const Settings& settings, uint64_t generation);
// Display, volume, cursor and hint choices back to their defaults; the window position and the
// instruction flags stay.
void resetSettings();

// Removes what killed writes of the stored records left in the store's key folders; nothing
// else there is touched.
void removeStoreLeftovers();

// Only the display mode and colour depth back to their defaults, the choices that can stop the
// game from starting; true when that changed anything.
bool resetDisplaySettings();

}  // namespace app
