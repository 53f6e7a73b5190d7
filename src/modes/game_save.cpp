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

// The file as a save can be: a regular file we may read and write. Opened without blocking and
// without following a link, so a pipe, device or link planted under the name cannot stall the
// game or lead it elsewhere.
int openForUpdate(const char* path) {
    if (path == nullptr) return -1;
    const int fd = ::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool saveFilePresent(const char* path) {
    const int fd = openForUpdate(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The whole file, up to one byte more than the longest save, which is enough to refuse it.
bool readSaveFile(const char* path, std::vector<uint8_t>& bytes) {
    const int fd = openForUpdate(path);
    if (fd < 0) return false;
    bytes.resize(kMaxSaveFileLength + 1);
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        done += std::size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return ok;
}

// The file is kept for the player (or a bug report); the game goes on as if there were none.
void reportRefused(const char* path, const std::string& fault) {
    std::fprintf(stderr, "super-shake-stack: the saved game \"%s\" cannot be continued: %s; it is left in place\n",
                 path, fault.c_str());
}

// Read and checked; false (and said why, when the file was there) otherwise.
bool readCheckedSave(const Game& game, const char* path, std::vector<uint8_t>& bytes) {
    if (!readSaveFile(path, bytes)) return false;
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

bool Game::saveIfInProgress() {
    if (state != Playing && state != HintBox && state != LevelTally) return false;
    if (!services.applicationInGame()) return false;
    return writeSave(saveFileName(mode));
}

bool Game::writeSave(const char* path) {
    // An automatic save never replaces the save of another game.
    if (saveFilePresent(path) && !saveRequested && !loadedFromSave) return false;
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
    if (!loadedFromSave) return;
    // A file that is already gone is no error.
    std::remove(saveFileName(mode));
}

}  // namespace modes
