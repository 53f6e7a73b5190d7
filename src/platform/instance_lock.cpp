#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/data_folder.h"

namespace platform {
namespace {

constexpr int kRaiseSignal = SIGUSR1;
volatile sig_atomic_t raiseRequested = 0;

void onRaiseSignal(int) { raiseRequested = 1; }

void installRaiseHandler() {
    struct sigaction action {};
    action.sa_handler = onRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);
}

// The holder's process id, or 0 when the file does not hold a plausible one.
pid_t readHolder(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Never 0, 1 or negative: kill() would reach a process group or init.
    if (end == text || value <= 1 || value > 0x3FFFFFFF) return 0;
    return static_cast<pid_t>(value);
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

std::string InstanceLock::path() {
    // The temp folder is shared by every user: name the file after ours.
    return runtimeFolder() + "/super-shake-stack-" + std::to_string(getuid()) + ".lock";
}

bool InstanceLock::acquire() {
    if (fd_ >= 0) return true;
    const std::string file = path();
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock file the game still runs; two copies are the lesser evil.
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const pid_t holder = readHolder(fd);
        if (holder != 0) kill(holder, kRaiseSignal);
        close(fd);
        return false;
    }
    installRaiseHandler();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d\n", static_cast<int>(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, static_cast<size_t>(length), 0) != length)
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), std::strerror(errno));
    fd_ = fd;
    return true;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    // Leave the file in place: removing it would race with a copy that is just opening it.
    close(fd_);
    fd_ = -1;
}

bool InstanceLock::takeRaiseRequest() {
    if (raiseRequested == 0) return false;
    raiseRequested = 0;
    return true;
}

}  // namespace platform
