#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Every file the game keeps goes through here, named relative to one of two roots: the settings
// store and the data folder (platform/data_folder.h). Names use '/' between folders. Every
// folder from the root down is opened without following a link and must be the player's alone;
// one that is not holds nothing and takes no write. A file is never read or written through a
// link, nor waited on when a pipe stands under its name.

namespace platform {

enum class StorageRoot { Settings, Data };

// The root's folder, "" when there is no home; and a stored file's whole path, for messages.
std::string storageFolder(StorageRoot root);
std::string describeStoredFile(StorageRoot root, const std::string& name);

// Makes the root when missing and checks that it is the player's, and with `mustWrite` that
// they may write there; false with `why` in a few words, naming the folder whole.
bool openStorageRoot(StorageRoot root, bool mustWrite, std::string& why);

enum class StoredRead {
    Read,        // `bytes` holds the file's first bytes, up to the limit
    Missing,     // nothing there, or a folder on the way that is missing or not the player's
    NotAFile,    // a link, folder, pipe or device stands under the name
    Unreadable,  // a file the player may not read, or a read that failed (`error`)
};

// Reads up to `limit` bytes; a limit of 0 only tells whether the file can be read.
StoredRead readStoredFile(StorageRoot root, const std::string& name, std::vector<uint8_t>& bytes, size_t limit,
                          int& error);

// A file the player named (on the command line), read like a stored one: the last part of the
// path is never followed as a link nor waited on as a pipe.
StoredRead readNamedFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, int& error);

// The size of a regular file; 0 when there is none or it cannot be opened.
size_t storedFileSize(StorageRoot root, const std::string& name);

enum class StoredEntry {
    Missing,
    AsWritten,  // a regular file of the player's, readable by them
    Other,      // anything else, or something that cannot be examined
};
StoredEntry examineStoredFile(StorageRoot root, const std::string& name);

// Replaces the file atomically (platform/atomic_file.h), making the folders to it when missing.
// On failure `error` holds the errno (0 for a write abandoned by the rename gate) and `folder`
// the folder that could not be written, for the message.
bool writeStoredFile(StorageRoot root, const std::string& name, const uint8_t* data, size_t length, int& error,
                     std::string& folder);

// Removes the file, or a link under its name; never a folder nor what a link points to.
void removeStoredFile(StorageRoot root, const std::string& name);

// Moves whatever stands under the name to "<name>.unreadable", so that a record the game cannot
// read is never destroyed by its replacement; an older one kept there gives way (an empty folder
// too, one with files in it does not). True when the name is free afterwards, with `keptAs` the
// whole path when something was moved; false with `error`.
bool keepStoredFileAside(StorageRoot root, const std::string& name, std::string& keptAs, int& error);
inline constexpr const char* kKeptAsideSuffix = ".unreadable";

// Removes what writes killed before their rename left in the folder (relative to the root, ""
// for the root itself) for the given names, and nothing else.
void removeStoredLeftovers(StorageRoot root, const std::string& folder, std::span<const char* const> names);

}  // namespace platform
