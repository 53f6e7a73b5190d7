#include "app/crash_marker.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "platform/atomic_file.h"
#include "platform/save_failure.h"
#include "platform/storage.h"

namespace app {

namespace {

constexpr const char* kCrashMarker = kCrashMarkerName;
constexpr uint8_t kMarkerBytes[] = {4, 19, 25, 40};

bool displayReset = false;

// Anything under the name means the last run did not end normally: a marker of another owner,
// one its owner may not read, or a folder must not hide an unclean end. What is not a marker as
// this game writes it is said once, with its whole path.
bool markerFound() {
    const platform::StoredEntry found = platform::examineStoredFile(platform::StorageRoot::Data, kCrashMarker);
    if (found == platform::StoredEntry::Missing) return false;
    if (found == platform::StoredEntry::Other) {
        const std::string path = platform::describeStoredFile(platform::StorageRoot::Data, kCrashMarker);
        platform::reportStoredFileProblem(path +
                                          " is not a file as the game writes it (a folder, a link, another "
                                          "user's or an unreadable file).\nThe last run is taken as not ended "
                                          "normally: the display goes back to a window.");
    }
    return true;
}

}  // namespace

void handleCrashMarker() {
    if (platform::savingDisabled()) return;
    displayReset = false;
    if (markerFound() && resetDisplaySettings()) {
        saveSettings();
        displayReset = true;
    }
    int error = 0;
    std::string folder;
    if (!platform::writeStoredFile(platform::StorageRoot::Data, kCrashMarker, kMarkerBytes, sizeof kMarkerBytes, error,
                                   folder))
        std::fprintf(stderr, "super-shake-stack: cannot write %s: %s\n",
                     platform::describeStoredFile(platform::StorageRoot::Data, kCrashMarker).c_str(),
                     std::strerror(error));
}

bool displayResetAfterUncleanEnd() { return displayReset; }

void forgetDisplayReset() { displayReset = false; }

void deleteCrashMarker() {
    if (platform::savingDisabled()) return;
    // A link under the name goes, never what it points to.
    platform::removeStoredFile(platform::StorageRoot::Data, kCrashMarker);
}

}  // namespace app
