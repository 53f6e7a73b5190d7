#include <cstdio>
#include <string>
#include <vector>

#include "game/game_services.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "modes/trip_route.h"
#include "platform/atomic_file.h"
#include "platform/save_failure.h"
#include "platform/storage.h"

namespace modes {

namespace {

constexpr platform::StorageRoot kSaves = platform::StorageRoot::Data;

// What stands under a save's name. Only a regular file can be a save; a link, pipe or folder
// planted there is never read through, and replacing it loses nothing of the player's.
enum class SaveFile { Absent, Readable, Unreadable };

// The whole file, up to one byte more than the longest save, which is enough to refuse it. Read
// only: a save the player may read but not write is still theirs to continue. A limit of 0 only
// looks.
SaveFile readSaveFile(const char* name, std::vector<uint8_t>& bytes, size_t limit, int& error) {
    error = 0;
    // A run without a folder of the player's own holds no save of theirs.
    if (platform::savingDisabled() || name == nullptr) return SaveFile::Absent;
    switch (platform::readStoredFile(kSaves, name, bytes, limit, error)) {
    case platform::StoredRead::Read: return SaveFile::Readable;
    case platform::StoredRead::Unreadable: return SaveFile::Unreadable;
    case platform::StoredRead::Missing:
    case platform::StoredRead::NotAFile: break;
    }
    return SaveFile::Absent;
}

// A save the game cannot read is never replaced: it is moved aside under a name of its own
// (an older one there gives way to it) and the player is told where. True when the name is free.
bool keepUnreadableAside(const char* name, int error) {
    std::string keptAs;
    int failure = 0;
    const bool kept = platform::keepStoredFileAside(kSaves, name, keptAs, failure);
    if (kept && keptAs.empty()) return true;  // gone in the meantime
    platform::reportUnreadableSave(platform::describeStoredFile(kSaves, name), error, keptAs);
    return kept;
}

// The file is kept for the player (or a bug report); the game goes on as if there were none.
void reportRefused(const char* path, const std::string& fault) {
    std::fprintf(stderr, "super-shake-stack: the saved game \"%s\" cannot be continued: %s; it is left in place\n",
                 path, fault.c_str());
}

// Read and checked; false (and said why, when the file was there) otherwise.
bool readCheckedSave(const Game& game, const char* path, std::vector<uint8_t>& bytes) {
    int error = 0;
    switch (readSaveFile(path, bytes, kMaxSaveFileLength + 1, error)) {
    case SaveFile::Absent: return false;
    case SaveFile::Unreadable: keepUnreadableAside(path, error); return false;
    case SaveFile::Readable: break;
    }
    std::string fault;
    if (checkSave(bytes, game, fault)) return true;
    reportRefused(path, fault);
    return false;
}

}  // namespace

bool Game::saveFileExists() {
    std::vector<uint8_t> bytes;
    return readCheckedSave(*this, saveFileName(mode), bytes);
}

// The instruction card opened in play stands over a game as much as a hint does.
bool Game::inProgress() const {
    return state == Playing || state == HintBox || state == LevelTally || state == ModeInstructions;
}

bool Game::saveIfInProgress() {
    if (!inProgress()) return false;
    if (!services.applicationInGame()) return false;
    return writeSave(saveFileName(mode));
}

bool Game::writeSave(const char* path) {
    std::vector<uint8_t> bytes;
    int error = 0;
    SaveFile found = readSaveFile(path, bytes, 0, error);
    if (found == SaveFile::Unreadable) {
        if (!keepUnreadableAside(path, error)) return false;
        found = SaveFile::Absent;
    }
    // An automatic save never replaces the save of another game.
    if (found == SaveFile::Readable && !saveRequested && !loadedFromSave) return false;
    bytes = encodeSave(*this);
    std::string folder;
    if (!platform::writeStoredFile(kSaves, path, bytes.data(), bytes.size(), error, folder)) {
        // Named as the player knows it: the game's data folder, wherever on the way to it the write failed.
        if (error != 0) platform::reportSaveFailure(platform::storageFolder(kSaves), error, saveRequested != 0);
        return false;
    }
    return true;
}

bool Game::loadSave() {
    std::vector<uint8_t> bytes;
    if (!readCheckedSave(*this, saveFileName(mode), bytes)) return false;
    applySave(bytes, *this);
    loadedFromSave = 1;
    // The mute button's state travels with the game: the sound follows it.
    services.setGameSound(soundOn != 0);
    if (mode == WorldTrip) {
        // The trip record may have moved on since the save: it is made to agree with the leg.
        game::TripProgress trip = services.tripProgress();
        resumeTrip(trip, currentCity, scoring.level);
        services.setTripProgress(trip);
        services.saveHighScores();
        state = Transition;
    }
    shownLevel = shownLinesLeft = -1;
    return true;
}

void Game::deleteSaveFile() {
    if (loadedFromSave) discardSave();
}

void Game::discardSave() {
    // A file that is already gone is no error.
    if (const char* name = saveFileName(mode)) platform::removeStoredFile(kSaves, name);
}

}  // namespace modes
