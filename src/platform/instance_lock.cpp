#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// The lock file as it must be: a regular file of ours, opened without following a link and
// without waiting on a pipe. Anything else under the name is removed and the file made afresh.
int openLockFile(const std::string& path, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat info {};
            if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) return fd;
            close(fd);
        } else if (errno != ELOOP) {
            error = "cannot open " + path + ": " + std::strerror(errno);
            return -1;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = "cannot replace " + path + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "cannot make " + path;
    return -1;
}

// Only a process of this user may be asked to come forward: the kernel says who holds the lock,
// /proc says whose process it is.
bool sameUser(pid_t pid) {
    struct stat info {};
    const std::string proc = "/proc/" + std::to_string(pid);
    return stat(proc.c_str(), &info) == 0 && info.st_uid == geteuid();
}

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Result InstanceLock::acquire(const std::string& folder, std::string& error) {
    if (fd_ >= 0) return Result::Held;
    const int fd = openLockFile(folder + "/" + kFileName, error);
    if (fd < 0) return Result::Unavailable;
    // A record lock belongs to this process alone: a child forked for a message box does not
    // keep it after the game has gone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct flock lock = wholeFile(F_WRLCK);
        if (fcntl(fd, F_SETLK, &lock) == 0) {
            installRaiseHandler();
            fd_ = fd;
            return Result::Held;
        }
        if (errno != EACCES && errno != EAGAIN) break;
        struct flock holder = wholeFile(F_WRLCK);
        if (fcntl(fd, F_GETLK, &holder) != 0) break;
        // Gone in between: try again.
        if (holder.l_type == F_UNLCK) continue;
        // A holder in another pid namespace shows as 0 and is left alone.
        if (holder.l_pid > 1 && sameUser(holder.l_pid)) kill(holder.l_pid, kRaiseSignal);
        close(fd);
        return Result::HeldElsewhere;
    }
    error = "cannot lock " + folder + "/" + kFileName + ": " + std::strerror(errno);
    close(fd);
    return Result::Unavailable;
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
