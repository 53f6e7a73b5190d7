#include "app/crash_marker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "platform/atomic_file.h"

namespace app {

namespace {

constexpr const char* kCrashMarker = kCrashMarkerName;
constexpr uint8_t kMarkerBytes[] = {4, 19, 25, 40};

bool displayReset = false;

bool markerFound() {
    const int fd = ::open(kCrashMarker, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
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
