#include "platform/save_failure.h"

#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"

namespace platform {
namespace {

bool reported = false;
SaveFailureHandler handler = nullptr;

void tell(const char* message) {
    std::fprintf(stderr, "super-shake-stack: %s\n", message);
    if (handler != nullptr) handler(message);
}

}  // namespace

void reportSaveFailure(const std::string& folder, int error, bool playerAsked) {
    char message[1024];
    if (savingDisabled()) {
        // The start already said that nothing is saved; only a save the player asked for is news.
        if (!playerAsked) return;
        std::snprintf(message, sizeof message,
                      "Your game could not be saved: the game has no folder of yours to save in.");
        tell(message);
        return;
    }
    const char* where = folder.empty() ? "its folders" : folder.c_str();
    if (playerAsked) {
        std::snprintf(message, sizeof message,
                      "Your game could not be saved in %s (%s).\nWhat was saved there before is unchanged.", where,
                      std::strerror(error));
        tell(message);
        return;
    }
    if (reported) return;
    reported = true;
    std::snprintf(message, sizeof message,
                  "The game cannot save in %s (%s).\n"
                  "What was saved there before is unchanged; later changes may not be kept either.",
                  where, std::strerror(error));
    tell(message);
}

void reportUnreadableSave(const std::string& path, int error, const std::string& keptAs) {
    std::string message = "The saved game " + path + " cannot be read (" + std::strerror(error) + ").\n";
    message += keptAs.empty() ? "It is left as it is, and no game of this mode is saved over it."
                              : "It is kept as " + keptAs + "; the next save of this mode is written beside it.";
    tell(message.c_str());
}

void setSaveFailureHandler(SaveFailureHandler newHandler) { handler = newHandler; }

void rearmSaveFailureReport() { reported = false; }

void muteAutomaticSaveFailures() { reported = true; }

}  // namespace platform
