/*
 * Opens and checks the folders the game keeps files in: each must be a folder owned by the
 * effective user, with no write bit for group or others. openOwnFolderAt opens one part of a path
 * below an open parent without following a link, makes it first when asked, and runs ownFolder on
 * the result. makeFolders works on a whole path and makes no such check. On refusal errno is set,
 * so callers can tell a missing folder from a refused one.
 */
#include "platform/posix/own_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::posix {

bool ownFolder(int fd, const std::string& path, std::string& why) {
    struct stat info {};
    // fstat on the descriptor checks the very folder that was opened, not whatever the path names
    // later.
    if (::fstat(fd, &info) != 0) {
        why = "cannot examine " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = path + " is not a folder";
        errno = ENOTDIR;
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        why = path + " belongs to another user";
        errno = EPERM;
        return false;
    }
    // Mode 0775 is refused because of the group write bit; 0755 and 0700 pass.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = path + " can be changed by other users";
        errno = EPERM;
        return false;
    }
    return true;
}

int openOwnFolderAt(int parentFd, const std::string& name, bool create, const std::string& path, std::string& why) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parentFd, name.c_str(), kFlags);
    // Only a missing entry is made; EEXIST from mkdirat, when another process made it in between,
    // still leads to the open and the checks.
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot create " + path + ": " + std::strerror(errno);
            return -1;
        }
        fd = ::openat(parentFd, name.c_str(), kFlags);
    }
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW on a link gives ELOOP, O_DIRECTORY on a file ENOTDIR.
        why = error == ELOOP ? path + " is a link" : "cannot open " + path + ": " + std::strerror(error);
        // errno is restored from the saved value, so callers see the open's own error.
        errno = error;
        return -1;
    }
    if (!ownFolder(fd, path, why)) {
        // errno is saved before close, which could change it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    // Searching from index 1 skips the leading slash, so "/home/a/b" makes "/home", "/home/a" and
    // then "/home/a/b".
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST is accepted for every part; whether the last part really is a folder is checked
        // below.
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // stat follows links, so a link to a folder passes as the folder.
    if (::stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace platform::posix
