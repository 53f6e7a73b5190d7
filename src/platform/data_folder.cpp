/*
 * Works out the player's data folder after the XDG rules, creates it with owner-only rights and
 * makes it the process's current directory. userFolder takes an absolute XDG variable or falls
 * back to the home folder plus a default subpath, and dataFolder adds the game's folder name.
 * enterDataFolder builds the whole chain with makeFolders, opens the folder once, then checks
 * ownership, write access and changes into it through that one descriptor. Each failure leaves a
 * readable message in error and returns false.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/own_folder.h"

namespace platform {
namespace {

constexpr const char* kFolderName = "super-shake-stack";

// The XDG rules ignore relative paths.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

// Never a shared folder such as /tmp: what the game writes there others could read or replace.
std::string homeFolder() {
    if (const char* home = absoluteVariable("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

}  // namespace

std::string userFolder(const char* xdgVariable, const char* underHome) {
    if (const char* folder = absoluteVariable(xdgVariable)) return folder;
    const std::string home = homeFolder();
    // No home gives "", which callers take as there being no folder of the player's at all.
    if (home.empty()) return {};
    return home + "/" + underHome;
}

std::string dataFolder() {
    const std::string base = userFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty()) return {};
    return base + "/" + kFolderName;
}

bool makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    // Searching from index 1 skips a leading slash, so "/h/p/x" makes "/h", then "/h/p", then
    // "/h/p/x". For the last part find gives npos and substr takes the whole path. An existing
    // folder (EEXIST) is passed over, and mode applies only to folders created here.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST also comes back for a plain file, so only this stat shows that the last part really
    // is a folder.
    if (stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool enterDataFolder(std::string& error) {
    const std::string folder = dataFolder();
    if (folder.empty()) {
        error = "there is no home folder (HOME is not set)";
        return false;
    }
    if (!makeFolders(folder, 0700)) {
        error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    // Ownership, access and the directory change below all go through this descriptor, so they act
    // on the folder opened here and not on whatever the path names later.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + folder + ": " + std::strerror(errno);
        return false;
    }
    // A folder someone else owns or may change is not the player's, whatever its rights say.
    bool entered = ownFolder(fd, folder, error);
    // AT_EACCESS checks with the effective user and group, the same ones the game's later writes
    // run under.
    if (entered && faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        error = "cannot write to " + folder + ": " + std::strerror(errno);
        entered = false;
    }
    if (entered && fchdir(fd) != 0) {
        error = "cannot enter " + folder + ": " + std::strerror(errno);
        entered = false;
    }
    // Closed on every path once it was opened; after fchdir the working directory keeps the folder
    // on its own.
    close(fd);
    return entered;
}

}  // namespace platform
