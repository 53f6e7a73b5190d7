#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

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

std::string gameFolderIn(const std::string& base) { return base.empty() ? base : base + "/" + kGameFolderName; }

}  // namespace

std::string userFolder(const char* xdgVariable, const char* underHome) {
    if (const char* folder = absoluteVariable(xdgVariable)) return folder;
    const std::string home = homeFolder();
    if (home.empty()) return {};
    return home + "/" + underHome;
}

std::string dataFolder() { return gameFolderIn(userFolder("XDG_DATA_HOME", ".local/share")); }

std::string settingsFolder() { return gameFolderIn(userFolder("XDG_CONFIG_HOME", ".config")); }

}  // namespace platform
