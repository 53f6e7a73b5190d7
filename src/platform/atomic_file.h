#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Replaces the file at `path` with `data` so that a crash or power cut at any moment leaves
// either the old file or the new one, never a torn mix: a temporary file beside it (".<name>.XXXXXX"),
// fsync, rename over the old file, fsync of the folder. Whatever stood at `path` (a link, a pipe)
// is replaced, never written through. The folder must exist. On failure the old file is
// untouched, `error` holds the errno and false is returned. The game's own files go through
// platform/storage.h, which writes this way.
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t length, int& error);

// A run without a folder of the player's own writes nothing: every write fails with EROFS.
void setSavingDisabled(bool disabled);
bool savingDisabled();

// Called after a temporary file is complete and before it replaces its file; returning false
// abandons the write there, as a crash at that moment would (the write then fails with `error` 0).
// Tests only; null removes it.
using RenameGate = bool (*)(const std::string& temporaryPath);
void setRenameGate(RenameGate gate);

}  // namespace platform
