#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::posix {

// writeFileAtomically for `name` inside the open folder `folderFd`, whose path `folder` is for
// messages and the rename gate only: nothing on the way to the folder is looked up again.
bool writeFileAtomicallyAt(int folderFd, const std::string& folder, const std::string& name, const uint8_t* data,
                           size_t length, int& error);

// Removes the temporary files that writes killed before their rename left in the open folder
// (".<name>.XXXXXX", regular files only) for the given names, and nothing else: not other
// hidden files, not what is in the folders below. Only safe while no other copy of the game
// writes there.
void removeTemporaryLeftoversAt(int folderFd, std::span<const char* const> names);

}  // namespace platform::posix
