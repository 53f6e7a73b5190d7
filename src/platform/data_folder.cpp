#include "platform/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kFolderName = "super-shake-stack";

// The XDG rules ignore relative paths.
const char* absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::string homeFolder() {
    if (const char* home = absoluteVariable("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return "/tmp";
}

}  // namespace

std::string dataFolder() {
    std::string base;
    if (const char* data = absoluteVariable("XDG_DATA_HOME")) base = data;
    else base = homeFolder() + "/.local/share";
    return base + "/" + kFolderName;
}

std::string runtimeFolder() {
    if (const char* runtime = absoluteVariable("XDG_RUNTIME_DIR")) return runtime;
    if (const char* temp = absoluteVariable("TMPDIR")) return temp;
    return "/tmp";
}

bool makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool enterDataFolder(std::string& error) {
    const std::string folder = dataFolder();
    if (!makeFolders(folder, 0700)) {
        error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        error = "cannot enter " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
