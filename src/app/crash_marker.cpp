#include "app/crash_marker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/settings.h"

namespace app {

namespace {
constexpr const char* kCrashMarker = "ss.dat";
}

void handleCrashMarker() {
    if (FILE* previous = std::fopen(kCrashMarker, "r")) {
        resetSettings();
        saveSettings();
        deleteSavedGames();
        std::fclose(previous);
    }
    FILE* marker = std::fopen(kCrashMarker, "w");
    if (marker == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", kCrashMarker, std::strerror(errno));
        return;
    }
    std::fprintf(marker, "%c%c%c%c", 4, 19, 25, 40);
    std::fclose(marker);
}

void deleteCrashMarker() { std::remove(kCrashMarker); }

}  // namespace app
