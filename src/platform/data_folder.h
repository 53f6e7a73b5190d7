#pragma once

#include <string>

namespace platform {

// The folder that takes the files a game keeps beside itself (crash marker, saved games):
// $XDG_DATA_HOME/super-shake-stack, by default ~/.local/share/super-shake-stack.
std::string dataFolder();

// Where the single-instance lock lives: $XDG_RUNTIME_DIR, else the temp folder.
std::string runtimeFolder();

// Creates the data folder when missing and makes it the working directory. On failure the
// working directory stays as it was and `error` says why.
bool enterDataFolder(std::string& error);

// mkdir -p with the given mode for the folders it creates.
bool makeFolders(const std::string& path, unsigned mode);

}  // namespace platform
