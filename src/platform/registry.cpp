#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/save_failure.h"

namespace platform {
namespace {

constexpr const char* kStoreName = "super-shake-stack";

// A name part may not climb out of the store or hide among our temporary files (which start
// with '.'); a value name is one part, a key is parts joined by '\'.
bool validPart(std::string_view part) {
    return !part.empty() && part.front() != '.' && part.find('/') == std::string_view::npos;
}

bool appendKey(std::string& path, std::string_view key) {
    while (true) {
        size_t end = key.find('\\');
        std::string_view part = key.substr(0, end);
        if (!validPart(part)) return false;
        path += '/';
        path += part;
        if (end == std::string_view::npos) return true;
        key.remove_prefix(end + 1);
    }
}

// The folder of the key, or "" when the store or the names are unusable.
std::string keyFolder(const char* key) {
    std::string path = registryFolder();
    if (path.empty() || key == nullptr || !appendKey(path, key)) return {};
    return path;
}

std::string valuePath(const char* key, const char* value) {
    if (value == nullptr || !validPart(value) || std::string_view(value).find('\\') != std::string_view::npos)
        return {};
    std::string path = keyFolder(key);
    if (path.empty()) return {};
    return path + '/' + value;
}

int openForReading(const char* key, const char* value, struct stat& info) {
    std::string path = valuePath(key, value);
    if (path.empty()) return -1;
    // Never through a link, and never waiting on a pipe or device planted under the name.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length) {
    if (savingDisabled()) return false;
    std::string path = valuePath(key, value);
    if (path.empty()) return false;
    std::string folder = path.substr(0, path.rfind('/'));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        reportSaveFailure(folder, error.value());
        return false;
    }

    int failure = 0;
    if (!writeFileAtomically(path, data, length, failure)) {
        if (failure != 0) reportSaveFailure(folder, failure);
        return false;
    }
    return true;
}

bool registryRead(const char* key, const char* value, uint8_t* buffer, size_t length) {
    struct stat info {};
    int fd = openForReading(key, value, info);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (done < length) {
        ssize_t got = ::read(fd, buffer + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return ok;
}

size_t registrySize(const char* key, const char* value) {
    struct stat info {};
    int fd = openForReading(key, value, info);
    if (fd < 0) return 0;
    ::close(fd);
    return static_cast<size_t>(info.st_size);
}

std::string registryFolder() {
    const std::string base = userFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return {};
    return base + '/' + kStoreName;
}

void removeRegistryLeftovers() {
    const std::string store = registryFolder();
    if (store.empty()) return;
    removeTemporaryLeftovers(store);
    std::error_code error;
    // Links are not followed: only the store's own folders are cleaned.
    std::filesystem::recursive_directory_iterator entry(store, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->symlink_status(ignored).type() == std::filesystem::file_type::directory)
            removeTemporaryLeftovers(entry->path().string());
    }
}

void setRegistryRenameGate(RegistryRenameGate gate) { setRenameGate(gate); }

void rearmRegistryWarning() { rearmSaveFailureReport(); }

}  // namespace platform
