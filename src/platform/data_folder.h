#pragma once

#include <string>

namespace platform {

// The name of the game's own folder in each of the player's folders it keeps files in.
inline constexpr const char* kGameFolderName = "super-shake-stack";

// The player's own folder for one kind of file, after the XDG rules: $<xdgVariable> when it is an
// absolute path, else the home folder ($HOME, else the passwd entry) + "/" + underHome. "" when
// neither gives an absolute path: the game then has no folder of the player's to write to.
std::string userFolder(const char* xdgVariable, const char* underHome);

// The folder that takes the files a game keeps beside itself (crash marker, saved games, the
// single-copy lock): $XDG_DATA_HOME/super-shake-stack, by default
// ~/.local/share/super-shake-stack; "" when there is no home.
std::string dataFolder();

// The settings store's folder: $XDG_CONFIG_HOME/super-shake-stack, by default
// ~/.config/super-shake-stack; "" when there is no home.
std::string settingsFolder();

}  // namespace platform
