/*
 * Reads, writes, sizes, removes and sets aside named files below the player's settings or data
 * folder. openFolder finds the root, then opens the game's folder and each further part with
 * openOwnFolderAt, so every folder from the game's own down is checked and no link is followed.
 * The other functions split a name into folder and leaf with placeOf, open that folder, act on the
 * leaf with calls relative to the descriptor, then close it. Writes go through
 * writeFileAtomicallyAt and are refused while savingDisabled holds.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/posix/atomic_file_at.h"
#include "platform/posix/own_folder.h"
#include "platform/posix/regular_file.h"

namespace platform {
namespace {

// Settings takes the configuration base; any other root takes the data base.
std::string baseFolder(StorageRoot root) {
    return root == StorageRoot::Settings ? userFolder("XDG_CONFIG_HOME", ".config")
                                         : userFolder("XDG_DATA_HOME", ".local/share");
}

// The open folder `relative` below the root, each part from the game's folder down opened
// without following a link and checked. -1 with errno set (ENOENT for a part that is missing
// while `create` is off); `path` names the folder reached, `why` says what stopped it.
int openFolder(StorageRoot root, const std::string& relative, bool create, std::string& path, std::string& why) {
    // Empty when neither the XDG variable nor a home folder gives an absolute path.
    const std::string base = baseFolder(root);
    if (base.empty()) {
        why = "there is no home folder (HOME is not set)";
        errno = ENOENT;
        return -1;
    }
    path = base;
    // The player's configuration and data folders are theirs to choose, links and all; ours
    // starts below them.
    if (create && !posix::makeFolders(base, 0700)) {
        why = "cannot create " + base + ": " + std::strerror(errno);
        return -1;
    }
    // The base is opened with plain open, so links in it are followed and its owner is not
    // checked.
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + base + ": " + std::strerror(errno);
        return -1;
    }
    // For relative "levels/custom" the walk opens three parts: the game's folder, "levels",
    // "custom"; an empty relative opens the game's folder alone.
    std::string rest = relative.empty() ? kGameFolderName : std::string(kGameFolderName) + '/' + relative;
    // After the last part start becomes rest.size() + 1, which ends the loop.
    for (size_t start = 0; start <= rest.size();) {
        const size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        path += '/';
        path += part;
        // Each step closes the parent once the child is open, so only one descriptor is held at a
        // time; errno is saved first because close may change it.
        const int next = posix::openOwnFolderAt(fd, part, create, path, why);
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

// A stored file's name split into its folder (relative to the root) and its own name.
struct Place {
    std::string folder;
    std::string leaf;
};

// "a/b/c.dat" gives folder "a/b" and leaf "c.dat"; "c.dat" gives an empty folder, which is the
// game's folder itself.
Place placeOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {{}, name};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

// The open folder that holds `name`, or -1 when it is missing or not the player's.
int openHolder(StorageRoot root, const Place& place, bool create, std::string& path) {
    // The reason is dropped; callers only see errno.
    std::string why;
    return openFolder(root, place.folder, create, path, why);
}

// Up to `limit` bytes of a file as opened (or refused) by openRegularAt; closes it.
StoredRead readOpened(const posix::RegularFile& file, std::vector<uint8_t>& bytes, size_t limit, int& error) {
    switch (file.found) {
    case posix::RegularFile::Missing: return StoredRead::Missing;
    case posix::RegularFile::NotAFile: return StoredRead::NotAFile;
    case posix::RegularFile::Refused: error = file.error; return StoredRead::Unreadable;
    case posix::RegularFile::File: break;
    }
    // The buffer is sized to the limit, then cut to what was read, so a longer file yields only
    // its first `limit` bytes.
    bytes.resize(limit);
    const ptrdiff_t got = posix::readUpTo(file.fd, bytes.data(), limit);
    if (got < 0) error = errno;
    ::close(file.fd);
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return got < 0 ? StoredRead::Unreadable : StoredRead::Read;
}

}  // namespace

// Only the path text; nothing is opened or checked.
std::string storageFolder(StorageRoot root) { return root == StorageRoot::Settings ? settingsFolder() : dataFolder(); }

std::string describeStoredFile(StorageRoot root, const std::string& name) { return storageFolder(root) + '/' + name; }

bool openStorageRoot(StorageRoot root, bool mustWrite, std::string& why) {
    std::string path;
    // With create set, a missing root or game folder is made here.
    const int fd = openFolder(root, {}, true, path, why);
    if (fd < 0) return false;
    bool usable = true;
    // AT_EACCESS checks with the effective user; creating entries needs both write and search
    // rights.
    if (mustWrite && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        why = "cannot write to " + path + ": " + std::strerror(errno);
        usable = false;
    }
    ::close(fd);
    return usable;
}

StoredRead readStoredFile(StorageRoot root, const std::string& name, std::vector<uint8_t>& bytes, size_t limit,
                          int& error) {
    error = 0;
    bytes.clear();
    const Place place = placeOf(name);
    std::string path;
    // Without create a missing folder is not made, and any failure to open it, a refusal included,
    // reads as Missing.
    const int folder = openHolder(root, place, false, path);
    if (folder < 0) return StoredRead::Missing;
    const posix::RegularFile file = posix::openRegularAt(folder, place.leaf.c_str(), O_RDONLY);
    ::close(folder);
    return readOpened(file, bytes, limit, error);
}

StoredRead readNamedFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, int& error) {
    error = 0;
    bytes.clear();
    // Relative paths start from the current folder, and the folders on the way are not checked;
    // only the last part must not be a link.
    const posix::RegularFile file = posix::openRegularAt(AT_FDCWD, path.c_str(), O_RDONLY);
    return readOpened(file, bytes, limit, error);
}

size_t storedFileSize(StorageRoot root, const std::string& name) {
    const Place place = placeOf(name);
    std::string path;
    const int folder = openHolder(root, place, false, path);
    if (folder < 0) return 0;
    const posix::RegularFile file = posix::openRegularAt(folder, place.leaf.c_str(), O_RDONLY);
    ::close(folder);
    // 0 stands for a missing or refused file as well as an empty one.
    if (file.fd < 0) return 0;
    struct stat info {};
    const bool known = ::fstat(file.fd, &info) == 0;
    ::close(file.fd);
    return known ? static_cast<size_t>(info.st_size) : 0;
}

StoredEntry examineStoredFile(StorageRoot root, const std::string& name) {
    const Place place = placeOf(name);
    std::string path;
    const int folder = openHolder(root, place, false, path);
    // openFolder leaves ENOENT for a missing part; any refusal gives Other.
    if (folder < 0) return errno == ENOENT ? StoredEntry::Missing : StoredEntry::Other;
    struct stat info {};
    const bool found = ::fstatat(folder, place.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    const int error = errno;
    ::close(folder);
    if (!found) return error == ENOENT ? StoredEntry::Missing : StoredEntry::Other;
    // AsWritten needs a regular file of this user that the owner may read.
    const bool asWritten = S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & S_IRUSR) != 0;
    return asWritten ? StoredEntry::AsWritten : StoredEntry::Other;
}

bool writeStoredFile(StorageRoot root, const std::string& name, const uint8_t* data, size_t length, int& error,
                     std::string& folderPath) {
    // folderPath is still filled in, so the caller can name the folder in a message.
    if (savingDisabled()) {
        error = EROFS;
        folderPath = storageFolder(root);
        return false;
    }
    const Place place = placeOf(name);
    // With create set, any missing folder on the way is made.
    const int folder = openHolder(root, place, true, folderPath);
    if (folder < 0) {
        error = errno;
        return false;
    }
    const bool written = posix::writeFileAtomicallyAt(folder, folderPath, place.leaf, data, length, error);
    ::close(folder);
    return written;
}

void removeStoredFile(StorageRoot root, const std::string& name) {
    const Place place = placeOf(name);
    std::string path;
    const int folder = openHolder(root, place, false, path);
    // unlinkat without AT_REMOVEDIR removes only a non-folder entry.
    if (folder < 0) return;
    ::unlinkat(folder, place.leaf.c_str(), 0);
    ::close(folder);
}

bool keepStoredFileAside(StorageRoot root, const std::string& name, std::string& keptAs, int& error) {
    keptAs.clear();
    const Place place = placeOf(name);
    std::string path;
    const int folder = openHolder(root, place, false, path);
    if (folder < 0) {
        error = errno;
        // A missing folder means nothing to set aside, which counts as success.
        return error == ENOENT;
    }
    const char* leaf = place.leaf.c_str();
    // The kept copy sits in the same folder as the leaf; the rename replaces an earlier kept file.
    const std::string aside = place.leaf + kKeptAsideSuffix;
    bool moved = ::renameat(folder, leaf, folder, aside.c_str()) == 0;
    // An older copy a rename cannot replace (a folder, or a file where a folder goes): only the
    // newest is kept.
    if (!moved && (errno == EISDIR || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST) &&
        (::unlinkat(folder, aside.c_str(), 0) == 0 || ::unlinkat(folder, aside.c_str(), AT_REMOVEDIR) == 0))
        moved = ::renameat(folder, leaf, folder, aside.c_str()) == 0;
    // The errno of the last rename tried.
    error = moved ? 0 : errno;
    ::close(folder);
    // The full path, for telling the player where the file went.
    if (moved) keptAs = path + '/' + aside;
    // Gone in the meantime: nothing to keep, and the name is free.
    return moved || error == ENOENT;
}

void removeStoredLeftovers(StorageRoot root, const std::string& folderName, std::span<const char* const> names) {
    std::string path, why;
    // Without create a missing folder is not made: no folder, no leftovers.
    const int folder = openFolder(root, folderName, false, path, why);
    if (folder < 0) return;
    posix::removeTemporaryLeftoversAt(folder, names);
    ::close(folder);
}

}  // namespace platform
