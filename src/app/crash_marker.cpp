#include "app/crash_marker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/save_failure.h"

namespace app {

namespace {

constexpr const char* kCrashMarker = kCrashMarkerName;
constexpr uint8_t kMarkerBytes[] = {4, 19, 25, 40};

bool displayReset = false;

// Anything under the name means the last run did not end normally: a marker of another owner,
// one its owner may not read, or a folder must not hide an unclean end. What is not a marker as
// this game writes it is said once, with its whole path.
bool markerFound() {
    struct stat info {};
    if (::fstatat(AT_FDCWD, kCrashMarker, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    const bool asWritten = S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & S_IRUSR) != 0;
    if (!asWritten) {
        const std::string path = platform::dataFolder() + '/' + kCrashMarker;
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
    if (!platform::writeFileAtomically(kCrashMarker, kMarkerBytes, sizeof kMarkerBytes, error))
        std::fprintf(stderr, "super-shake-stack: cannot write %s: %s\n", kCrashMarker, std::strerror(error));
}

bool displayResetAfterUncleanEnd() { return displayReset; }

void forgetDisplayReset() { displayReset = false; }

void deleteCrashMarker() {
    if (platform::savingDisabled()) return;
    // A link under the name goes, never what it points to.
    ::unlink(kCrashMarker);
}

}  // namespace app
