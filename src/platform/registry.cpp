#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/own_folder.h"
#include "platform/save_failure.h"

namespace platform {
namespace {

constexpr const char* kStoreName = "super-shake-stack";
constexpr const char* kKeptAsideSuffix = ".unreadable";

// Values this run found but could not read, as "key\value"; a write keeps them aside first.
// The window's place is written by a thread of its own, so these are guarded.
std::mutex unreadableGuard;
std::set<std::string> unreadableValues;
bool keptAsideSaid = false;

// A name part may not climb out of the store or hide among our temporary files (which start
// with '.'); a value name is one part, a key is parts joined by '\'.
bool validPart(std::string_view part) {
    return !part.empty() && part.front() != '.' && part.find('/') == std::string_view::npos;
}

bool validValue(const char* value) {
    return value != nullptr && validPart(value) && std::string_view(value).find('\\') == std::string_view::npos;
}

bool keyParts(const char* key, std::vector<std::string>& parts) {
    if (key == nullptr) return false;
    std::string_view rest = key;
    while (true) {
        const size_t end = rest.find('\\');
        const std::string_view part = rest.substr(0, end);
        if (!validPart(part)) return false;
        parts.emplace_back(part);
        if (end == std::string_view::npos) return true;
        rest.remove_prefix(end + 1);
    }
}

// The store's folder and, below it, the given parts, each opened without following a link and
// checked. -1 with errno set (ENOENT for a part that is missing while `create` is off); `path`
// names the folder reached, `why` says what stopped it.
int openStoreFolder(const std::vector<std::string>& parts, bool create, std::string& path, std::string& why) {
    const std::string base = userFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) {
        why = "there is no home folder (HOME is not set)";
        errno = ENOENT;
        return -1;
    }
    path = base;
    // The configuration folder is the player's choice, links and all; ours starts below it.
    if (create && !makeFolders(base, 0700)) {
        why = "cannot create " + base;
        return -1;
    }
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + base;
        return -1;
    }
    std::vector<std::string> names{kStoreName};
    names.insert(names.end(), parts.begin(), parts.end());
    for (const std::string& name : names) {
        path += '/';
        path += name;
        const int next = openOwnFolderAt(fd, name, create, path, why);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return -1;
        }
        fd = next;
    }
    return fd;
}

int openKeyFolder(const char* key, bool create, std::string& path) {
    std::vector<std::string> parts;
    if (!keyParts(key, parts)) {
        errno = EINVAL;
        return -1;
    }
    std::string why;
    return openStoreFolder(parts, create, path, why);
}

std::string valueId(const char* key, const char* value) { return std::string(key) + '\\' + value; }

bool readAll(int fd, uint8_t* buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::read(fd, buffer + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Moves a value this run could not read out of the way of its replacement, so that what the
// player had is never destroyed unread. False with `error` when it cannot be moved.
bool keepAsideIfUnreadable(int folder, const std::string& folderPath, const char* key, const char* value, int& error) {
    std::unique_lock<std::mutex> lock(unreadableGuard);
    const auto found = unreadableValues.find(valueId(key, value));
    if (found == unreadableValues.end()) return true;
    const std::string aside = std::string(value) + kKeptAsideSuffix;
    bool moved = ::renameat(folder, value, folder, aside.c_str()) == 0;
    // An older copy a rename cannot replace (a folder, or a file where a folder goes): only the
    // newest is kept.
    if (!moved && (errno == EISDIR || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST) &&
        (::unlinkat(folder, aside.c_str(), 0) == 0 || ::unlinkat(folder, aside.c_str(), AT_REMOVEDIR) == 0))
        moved = ::renameat(folder, value, folder, aside.c_str()) == 0;
    if (!moved && errno != ENOENT) {
        error = errno;
        return false;
    }
    unreadableValues.erase(found);
    if (!moved) return true;  // gone in the meantime: nothing to keep
    const bool firstTime = !keptAsideSaid;
    keptAsideSaid = true;
    lock.unlock();
    const std::string path = folderPath + '/' + value;
    reportStoredFileProblem(
        path + " could not be read. It is kept as " + path + kKeptAsideSuffix + " and a new one takes its place.",
        firstTime);
    return true;
}

bool readValue(const char* key, const char* value, uint8_t* buffer, size_t length, bool exact) {
    if (!validValue(value)) return false;
    std::string folderPath;
    const int folder = openKeyFolder(key, false, folderPath);
    // A missing key holds nothing; a store that is not the player's is not read at all.
    if (folder < 0) return false;
    // Never through a link, and never waiting on a pipe or device planted under the name.
    const int fd = ::openat(folder, value, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool missing = fd < 0 && errno == ENOENT;
    ::close(folder);
    if (missing) return false;
    struct stat info {};
    const bool read = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      (!exact || static_cast<size_t>(info.st_size) == length) && readAll(fd, buffer, length);
    if (fd >= 0) ::close(fd);
    const std::lock_guard<std::mutex> lock(unreadableGuard);
    if (read) unreadableValues.erase(valueId(key, value));
    else unreadableValues.insert(valueId(key, value));
    return read;
}

}  // namespace

bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length) {
    if (savingDisabled() || !validValue(value)) return false;
    std::string folderPath;
    const int folder = openKeyFolder(key, true, folderPath);
    if (folder < 0) {
        if (!folderPath.empty()) reportSaveFailure(folderPath, errno);
        return false;
    }
    int failure = 0;
    const bool written = keepAsideIfUnreadable(folder, folderPath, key, value, failure) &&
                         writeFileAtomicallyAt(folder, folderPath, value, data, length, failure);
    ::close(folder);
    if (!written && failure != 0) reportSaveFailure(folderPath, failure);
    return written;
}

bool registryRead(const char* key, const char* value, uint8_t* buffer, size_t length) {
    return readValue(key, value, buffer, length, false);
}

bool registryReadExact(const char* key, const char* value, uint8_t* buffer, size_t length) {
    return readValue(key, value, buffer, length, true);
}

size_t registrySize(const char* key, const char* value) {
    if (!validValue(value)) return 0;
    std::string folderPath;
    const int folder = openKeyFolder(key, false, folderPath);
    if (folder < 0) return 0;
    const int fd = ::openat(folder, value, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(folder);
    if (fd < 0) return 0;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? static_cast<size_t>(info.st_size) : 0;
}

std::string registryFolder() {
    const std::string base = userFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return {};
    return base + '/' + kStoreName;
}

bool openRegistry(std::string& why) {
    std::string path;
    const int fd = openStoreFolder({}, true, path, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void removeRegistryLeftovers(const char* key, std::span<const char* const> values) {
    std::string folderPath;
    const int folder = openKeyFolder(key, false, folderPath);
    if (folder < 0) return;
    removeTemporaryLeftoversAt(folder, values);
    ::close(folder);
}

void setRegistryRenameGate(RegistryRenameGate gate) { setRenameGate(gate); }

void rearmRegistryWarning() {
    rearmSaveFailureReport();
    const std::lock_guard<std::mutex> lock(unreadableGuard);
    unreadableValues.clear();
    keptAsideSaid = false;
}

}  // namespace platform
