#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/atomic_file.h"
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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length) {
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
    // Relative settings of either variable are ignored, as the XDG rules ask.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/') return {};
        base = std::string(home) + "/.config";
    }
    return base + '/' + kStoreName;
}

void setRegistryRenameGate(RegistryRenameGate gate) { setRenameGate(gate); }

void rearmRegistryWarning() { rearmSaveFailureReport(); }

}  // namespace platform
