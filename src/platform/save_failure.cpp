#include "platform/save_failure.h"

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

bool reported = false;
SaveFailureHandler handler = nullptr;

}  // namespace

void reportSaveFailure(const std::string& folder, int error) {
    if (reported) return;
    reported = true;
    char message[1024];
    std::snprintf(message, sizeof message,
                  "The game cannot save in %s (%s).\n"
                  "What was saved before is kept, but changes to settings, high scores and saved games "
                  "will not be kept until that folder can be written to again.",
                  folder.empty() ? "its folders" : folder.c_str(), std::strerror(error));
    std::fprintf(stderr, "super-shake-stack: %s\n", message);
    if (handler != nullptr) handler(message);
}

void setSaveFailureHandler(SaveFailureHandler newHandler) { handler = newHandler; }

void rearmSaveFailureReport() { reported = false; }

}  // namespace platform
