#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/regular_file.h"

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

// The lock file as it must be: a regular file of ours. Anything else under the name (another
// owner's file, one we may not open, a link, a pipe, an empty folder) is removed and the file
// made afresh; -1 when that fails.
int openLockFile(int folderFd) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const posix::RegularFile file = posix::openRegularAt(folderFd, InstanceLock::kFileName, O_RDWR | O_CREAT);
        if (file.fd >= 0) {
            if (file.ours) return file.fd;
            close(file.fd);
        }
        if (unlinkat(folderFd, InstanceLock::kFileName, 0) != 0 &&
            unlinkat(folderFd, InstanceLock::kFileName, AT_REMOVEDIR) != 0 && errno != ENOENT)
            return -1;
    }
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

// The process holding the record lock on `fd`: 0 when none does, -1 for one that is not of this
// user or not in our pid namespace (the kernel shows it as 0).
pid_t recordLockHolder(int fd) {
    struct flock holder = wholeFile(F_WRLCK);
    if (fcntl(fd, F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK) return 0;
    return holder.l_pid > 1 && sameUser(holder.l_pid) ? holder.l_pid : -1;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Result InstanceLock::acquire(const std::string& folder, std::string& error) {
    if (held()) return Result::Held;
    const std::string lockPath = folder + "/" + kFileName;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = "cannot lock " + folder + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // The record lock first, so that a copy holding the folder can always be named by it. It
    // belongs to this process alone: a child forked for a message box does not keep it.
    int fileFd = openLockFile(folderFd);
    if (fileFd >= 0) {
        struct flock lock = wholeFile(F_WRLCK);
        if (fcntl(fileFd, F_SETLK, &lock) != 0) {
            const pid_t holder = recordLockHolder(fileFd);
            if (holder > 0) {
                kill(holder, kRaiseSignal);
                close(fileFd);
                close(folderFd);
                return Result::HeldElsewhere;
            }
            // Someone else's process: only the folder's lock tells whether a copy of ours runs.
            close(fileFd);
            fileFd = -1;
        }
    } else {
        std::fprintf(stderr,
                     "super-shake-stack: cannot make %s (%s); a second copy cannot ask this one to come forward\n",
                     lockPath.c_str(), std::strerror(errno));
    }
    if (flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        error = why == EWOULDBLOCK ? folder + " is in use by another program or another user's copy of the game"
                                   : "cannot lock " + folder + ": " + std::strerror(why);
        if (fileFd >= 0) close(fileFd);
        close(folderFd);
        return Result::Unavailable;
    }
    installRaiseHandler();
    folderFd_ = folderFd;
    fileFd_ = fileFd;
    return Result::Held;
}

void InstanceLock::release() {
    // Leave the file in place: removing it would race with a copy that is just opening it.
    if (fileFd_ >= 0) close(fileFd_);
    if (folderFd_ >= 0) close(folderFd_);
    fileFd_ = -1;
    folderFd_ = -1;
}

bool InstanceLock::takeRaiseRequest() {
    if (raiseRequested == 0) return false;
    raiseRequested = 0;
    return true;
}

}  // namespace platform
