/*
 * Replaces a file through a temporary sibling made by mkstemp: write it all, fsync, rename it over
 * the target, fsync the folder, then sweep up any older temporaries of the same name. Two
 * file-scope switches shape every write: `disabled` fails each one with EROFS before anything
 * touches the disk, and the optional gate can stop a finished temporary short of its rename.
 * removeTemporaryLeftovers sweeps a whole folder for names of the temporary pattern, either of any
 * stem or of the listed ones only.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

RenameGate renameGate = nullptr;
bool disabled = false;

// mkstemp's six characters.
bool temporarySuffix(std::string_view name) {
    // The tail mkstemp leaves is a dot plus six letters or digits, seven characters in all:
    // ".a1B2c3" passes, ".tmp" does not.
    if (name.size() != 7 || name[0] != '.') return false;
    for (char c : name.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool writeAll(int fd, const uint8_t* data, size_t length) {
    // write may take fewer bytes than asked; the loop moves past what went and retries on EINTR,
    // so only a real error ends it early.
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

// Makes the rename itself survive a power cut; a failure here loses nothing already written.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of this name that an earlier run left behind when it died before its rename.
void removeLeftovers(const std::string& folder, const std::string& name) {
    const std::string prefix = "." + name + '.';
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop simply
    // stops.
    std::filesystem::directory_iterator entry(folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        // This runs after the rename, so the new file no longer carries its temporary name and
        // only temporaries from earlier runs match.
        if (entry->path().filename().string().starts_with(prefix)) std::filesystem::remove(entry->path(), ignored);
    }
}

}  // namespace

bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t length, int& error) {
    if (disabled) {
        error = EROFS;
        return false;
    }
    // "saves/game.dat" splits into folder "saves" and name "game.dat"; a bare "game.dat" uses "."
    // as its folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    std::string temporary = folder + "/." + name + ".XXXXXX";
    // mkstemp fills in the XXXXXX in place, so `temporary` then names the file it created.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool complete = writeAll(fd, data, length) && ::fsync(fd) == 0;
    error = errno;
    // A close failure replaces the error only when writing and syncing had succeeded, so the first
    // failure's errno is the one reported.
    if (::close(fd) != 0 && complete) {
        complete = false;
        error = errno;
    }
    if (!complete) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The temporary is left on disk, as after a crash, for a later sweep to find.
    if (renameGate != nullptr && !renameGate(temporary)) {
        error = 0;
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    removeLeftovers(folder, name);
    return true;
}

void removeTemporaryLeftovers(const std::string& folder, std::span<const char* const> names) {
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const size_t dot = name.rfind('.');
        // The shortest match is a dot, a one-character stem and the seven-character tail, 9 in
        // all; `dot == 0` would leave the stem empty.
        if (name.size() < 9 || name[0] != '.' || dot == 0 || dot == std::string::npos) continue;
        if (!temporarySuffix(std::string_view(name).substr(dot))) continue;
        const std::string_view stem = std::string_view(name).substr(1, dot - 1);
        // An empty list accepts every stem.
        if (!names.empty() && std::find(names.begin(), names.end(), stem) == names.end()) continue;
        std::error_code ignored;
        // symlink_status does not follow links, so a link named like a temporary is never removed,
        // nor is anything it points to.
        if (entry->symlink_status(ignored).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(entry->path(), ignored);
    }
}

void setSavingDisabled(bool off) { disabled = off; }

bool savingDisabled() { return disabled; }

void setRenameGate(RenameGate gate) { renameGate = gate; }

}  // namespace platform
