#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Replaces the file at `path` with `data` so that a crash or power cut at any moment leaves
// either the old file or the new one, never a torn mix: a temporary file beside it (".<name>.XXXXXX"),
// fsync, rename over the old file, fsync of the folder. Whatever stood at `path` (a link, a pipe)
// is replaced, never written through. The folder must exist. On failure the old file is
// untouched, `error` holds the errno and false is returned.
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t length, int& error);

// The same for `name` inside the open folder `folderFd`, whose path `folder` is for messages and
// the rename gate only: nothing on the way to the folder is looked up again.
bool writeFileAtomicallyAt(int folderFd, const std::string& folder, const std::string& name, const uint8_t* data,
                           size_t length, int& error);

// Removes the temporary files that writes killed before their rename left in `folder`
// (".<name>.XXXXXX", regular files only) for the given names, and nothing else: not other
// hidden files, not what is in the folders below. Only safe while no other copy of the game
// writes there.
void removeTemporaryLeftovers(const std::string& folder, std::span<const char* const> names);
void removeTemporaryLeftoversAt(int folderFd, std::span<const char* const> names);

// A run without a folder of the player's own writes nothing: every write fails with EROFS.
void setSavingDisabled(bool disabled);
bool savingDisabled();

// Called after a temporary file is complete and before it replaces its file; returning false
// abandons the write there, as a crash at that moment would (the write then fails with `error` 0).
// Tests only; null removes it.
using RenameGate = bool (*)(const std::string& temporaryPath);
void setRenameGate(RenameGate gate);

}  // namespace platform
