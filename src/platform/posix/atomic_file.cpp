/*
 * Writes a file so that its name always holds either the previous contents or the whole new ones:
 * the bytes go into a hidden temporary beside the target, are synced, and the temporary is then
 * renamed over the target. writeFileAtomically opens the folder from a path and hands over to
 * writeFileAtomicallyAt, which uses createTemporary and writeAll and, after a successful rename,
 * sweeps earlier leftovers of the same name with removeTemporaryLeftoversAt. Two file-wide
 * settings reach every call: the disabled flag, which makes writes fail with EROFS, and an
 * optional rename gate, asked just before the rename.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "platform/posix/atomic_file_at.h"

namespace platform {

namespace {

// When set, it gets the temporary's path just before the rename; a false answer ends the write
// with error 0 and no rename.
RenameGate renameGate = nullptr;
// Set by setSavingDisabled and checked at both entry points, so a write through either one is
// refused.
bool disabled = false;

// createTemporary and temporaryName must agree on this length, or the sweep would miss our
// leftovers.
constexpr size_t kSuffixLength = 6;

// ".<name>." and six letters or digits, as our writes name their temporary files.
bool temporaryName(std::string_view entry, std::string_view name) {
    // For name "save" the entry must be 12 characters, as in ".save.Ab3xQ9": dot, name, dot, six
    // letters or digits.
    if (entry.size() != name.size() + 2 + kSuffixLength || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.')
        return false;
    return std::all_of(entry.end() - kSuffixLength, entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR retries,
// and any other failure leaves errno for the caller.
bool writeAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// A new temporary file of ours beside `name`; O_EXCL makes a clash with anything there harmless.
int createTemporary(int folderFd, const std::string& name, std::string& temporary) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t mix = 0;
    // Only EEXIST leads to another name; any other failure returns at once with errno set, and
    // after 100 clashes the result is -1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The static state carries over from earlier attempts and calls, so a clock reading that
        // repeats still gives a new value.
        mix = mix * 6364136223846793005u + static_cast<uint64_t>(::getpid()) * 1442695040888963407u +
              static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        temporary = "." + name + ".";
        // Folds the high bits into the low ones that the suffix letters are drawn from.
        uint64_t bits = mix ^ (mix >> 29);
        // Each step picks bits % 62 from the table and divides by 62: bits 63 gives 'B' (63 % 62 =
        // 1), then 1, which gives 'B' again.
        for (size_t i = 0; i < kSuffixLength; ++i, bits /= 62) temporary += kLetters[bits % 62];
        // O_EXCL fails on any existing entry, O_NOFOLLOW refuses a link, and 0600 lets only the
        // owner read the new file.
        const int fd =
            ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

// "scores.dat" writes "scores.dat" in ".", while "a/b/scores.dat" writes "scores.dat" in "a/b".
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t length, int& error) {
    if (disabled) {
        error = EROFS;
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = errno;
        return false;
    }
    const bool written = posix::writeFileAtomicallyAt(folderFd, folder, name, data, length, error);
    ::close(folderFd);
    return written;
}

bool posix::writeFileAtomicallyAt(int folderFd, const std::string& folder, const std::string& name, const uint8_t* data,
                                  size_t length, int& error) {
    if (disabled) {
        error = EROFS;
        return false;
    }
    std::string temporary;
    const int fd = createTemporary(folderFd, name, temporary);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // errno is taken at once so that close, below, cannot overwrite the reason a write or fsync
    // failed.
    bool complete = writeAll(fd, data, length) && ::fsync(fd) == 0;
    error = errno;
    // A failed close counts only when the write itself succeeded, since some file systems report
    // write errors only at close.
    if (::close(fd) != 0 && complete) {
        complete = false;
        error = errno;
    }
    // The partial temporary is removed, so a failed write leaves nothing behind and the target is
    // untouched.
    if (!complete) {
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    if (renameGate != nullptr && !renameGate(folder + "/" + temporary)) {
        error = 0;
        return false;
    }
    // renameat replaces the target in one step; on failure the temporary is removed and the old
    // file stays.
    if (::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        error = errno;
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    // Makes the rename itself survive a power cut; a failure here loses nothing already written.
    ::fsync(folderFd);
    // Our own temporary has already been renamed away, so only those of earlier, interrupted
    // writes match.
    const char* const names[] = {name.c_str()};
    posix::removeTemporaryLeftoversAt(folderFd, names);
    return true;
}

void posix::removeTemporaryLeftoversAt(int folderFd, std::span<const char* const> names) {
    if (names.empty()) return;
    // The listing gets a descriptor of its own: closedir closes it, the caller's stays open.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* listing = ::fdopendir(listFd);
    if (listing == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        // Entries that fit no name's temporary pattern, including the target files themselves, are
        // left alone.
        if (std::none_of(names.begin(), names.end(), [&](const char* name) { return temporaryName(entryName, name); }))
            continue;
        struct stat info {};
        // The check does not follow links, so only a regular file is removed; a link or folder
        // with a matching name stays.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

void setSavingDisabled(bool off) { disabled = off; }

bool savingDisabled() { return disabled; }

void setRenameGate(RenameGate gate) { renameGate = gate; }

}  // namespace platform
