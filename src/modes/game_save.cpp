#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_services.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "modes/trip_route.h"
#include "platform/atomic_file.h"
#include "platform/save_failure.h"

namespace modes {

namespace {

// What stands under a save's name. Only a regular file can be a save; a link, pipe or folder
// planted there is never read through, and replacing it loses nothing of the player's.
enum class SaveFile { Absent, Readable, Unreadable };

// Opened for reading only, without blocking or following a link: a save the player may read but
// not write is still theirs to continue.
int openForReading(const char* path, int& error) {
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return fd;
}

bool regularFileAt(const char* path) {
    struct stat info {};
    return path != nullptr && ::lstat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file, up to one byte more than the longest save, which is enough to refuse it.
SaveFile readSaveFile(const char* path, std::vector<uint8_t>& bytes, int& error) {
    error = 0;
    // Without a folder of the player's own the working directory holds no save of theirs.
    if (platform::savingDisabled() || !regularFileAt(path)) return SaveFile::Absent;
    const int fd = openForReading(path, error);
    if (fd < 0) return SaveFile::Unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Swapped for something else since the look: not a save.
        ::close(fd);
        return SaveFile::Absent;
    }
    bytes.resize(kMaxSaveFileLength + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        done += std::size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return error == 0 ? SaveFile::Readable : SaveFile::Unreadable;
}

std::string inDataFolder(const char* name) {
    std::error_code ignored;
    return (std::filesystem::current_path(ignored) / name).string();
}

// A save the game cannot read is never replaced: it is moved aside under a name of its own
// (an older one there gives way to it) and the player is told where. True when the name is free.
bool keepUnreadableAside(const char* path, int error) {
    const std::string keptAs = std::string(path) + ".unreadable";
    const bool kept = ::rename(path, keptAs.c_str()) == 0;
    platform::reportUnreadableSave(inDataFolder(path), error, kept ? inDataFolder(keptAs.c_str()) : std::string());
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
    switch (readSaveFile(path, bytes, error)) {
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
    if (!platform::savingDisabled() && regularFileAt(path)) {
        int error = 0;
        const int fd = openForReading(path, error);
        if (fd >= 0) ::close(fd);
        else if (!keepUnreadableAside(path, error)) return false;
    }
    // An automatic save never replaces the save of another game.
    if (regularFileAt(path) && !saveRequested && !loadedFromSave) return false;
    const std::vector<uint8_t> bytes = encodeSave(*this);
    int error = 0;
    if (!platform::writeFileAtomically(path, bytes.data(), bytes.size(), error)) {
        if (error != 0) {
            // Saved games live in the working directory, the game's data folder.
            std::error_code ignored;
            platform::reportSaveFailure(std::filesystem::current_path(ignored).string(), error, saveRequested != 0);
        }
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
    std::remove(saveFileName(mode));
}

}  // namespace modes
