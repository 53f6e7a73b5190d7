#pragma once

#include <string>

namespace platform::posix {

// A folder the game keeps files in must be the player's alone: owned by them and writable by
// nobody else, or what is read from it could have been planted and what is written could land
// in someone else's hands.

// Checks the open folder `fd`; on refusal `why` says so in a few words about `path` and errno is
// set (EPERM for a folder that is not the player's).
bool ownFolder(int fd, const std::string& path, std::string& why);

// Opens `name`, one part of a path, inside the open folder `parentFd` without following a link,
// making it (0700) first when `create` is set, and checks it as above. The folder's descriptor,
// or -1 with errno set and `why` filled in.
int openOwnFolderAt(int parentFd, const std::string& name, bool create, const std::string& path, std::string& why);

// mkdir -p with the given mode for the folders it creates.
bool makeFolders(const std::string& path, unsigned mode);

}  // namespace platform::posix
