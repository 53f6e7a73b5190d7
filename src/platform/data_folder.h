#pragma once

#include <string>

namespace platform {

// The player's own folder for one kind of file, after the XDG rules: $<xdgVariable> when it is an
// absolute path, else the home folder ($HOME, else the passwd entry) + "/" + underHome. "" when
// neither gives an absolute path: the game then has no folder of the player's to write to.
std::string userFolder(const char* xdgVariable, const char* underHome);

// The folder that takes the files a game keeps beside itself (crash marker, saved games, the
// single-copy lock): $XDG_DATA_HOME/super-shake-stack, by default
// ~/.local/share/super-shake-stack; "" when there is no home.
std::string dataFolder();

// Creates the data folder when missing and makes it the working directory. On failure the
// working directory stays as it was and `error` says why in a few words.
bool enterDataFolder(std::string& error);

// mkdir -p with the given mode for the folders it creates.
bool makeFolders(const std::string& path, unsigned mode);

}  // namespace platform
