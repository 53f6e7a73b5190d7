/*
 * Routes save and storage problems to standard error and to one installed handler. Automatic save
 * failures share one atomic once-per-run flag, while failures of saves the player asked for and
 * unreadable saves are told every time. A message raised on a thread other than the handler's is
 * held in a single deferred slot under a mutex until that thread calls deliverDeferredSaveFailure.
 */
#include "platform/save_failure.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/atomic_file.h"

namespace platform {
namespace {

std::atomic<bool> reported{false};
SaveFailureHandler handler = nullptr;
std::thread::id handlerThread;
std::mutex deferredGuard;
// Holds one message only: while one waits, later ones from other threads reach standard error
// alone.
std::string deferred;

void tell(const char* message) {
    std::fprintf(stderr, "super-shake-stack: %s\n", message);
    if (handler == nullptr) return;
    if (std::this_thread::get_id() == handlerThread) {
        handler(message);
        return;
    }
    const std::lock_guard<std::mutex> lock(deferredGuard);
    if (deferred.empty()) deferred = message;
}

}  // namespace

void reportSaveFailure(const std::string& folder, int error, bool playerAsked) {
    if (savingDisabled()) {
        // The start already said that nothing is saved; only a save the player asked for is news.
        if (!playerAsked) return;
        tell("Your game could not be saved: the game has no folder of yours to save in.");
        return;
    }
    // Built whole: the folder may be a path of any length.
    const std::string where = folder.empty() ? "its folders" : folder;
    const std::string because = " (" + std::string(std::strerror(error)) + ").\n";
    if (playerAsked) {
        tell(("Your game could not be saved in " + where + because + "What was saved there before is unchanged.")
                 .c_str());
        return;
    }
    // exchange returns the old value, so only the first automatic failure since the last rearm
    // gets past; muteAutomaticSaveFailures sets the flag beforehand so none does.
    if (reported.exchange(true)) return;
    tell(("The game cannot save in " + where + because +
          "What was saved there before is unchanged; later changes may not be kept either.")
             .c_str());
}

void reportStoredFileProblem(const std::string& message, bool showBox) {
    if (showBox) {
        tell(message.c_str());
        return;
    }
    // Without the box the problem is written to standard error only, and no deferred message is
    // kept.
    std::fprintf(stderr, "super-shake-stack: %s\n", message.c_str());
}

void setSaveFailureHandler(SaveFailureHandler newHandler) {
    handler = newHandler;
    handlerThread = std::this_thread::get_id();
}

void deliverDeferredSaveFailure() {
    std::string message;
    {
        const std::lock_guard<std::mutex> lock(deferredGuard);
        // Swapping empties the slot under the lock, so the handler runs without holding it and a
        // new failure can be stored meanwhile.
        message.swap(deferred);
    }
    if (!message.empty() && handler != nullptr) handler(message.c_str());
}

void reportUnreadableSave(const std::string& path, int error, const std::string& keptAs) {
    std::string message = "The saved game " + path + " cannot be read (" + std::strerror(error) + ").\n";
    message += keptAs.empty() ? "It is left as it is, and no game of this mode is saved over it."
                              : "It is kept as " + keptAs + "; the next save of this mode is written beside it.";
    tell(message.c_str());
}

void rearmSaveFailureReport() { reported = false; }

void muteAutomaticSaveFailures() { reported = true; }

}  // namespace platform
