#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The current user's registry, kept as files: $XDG_CONFIG_HOME (default ~/.config)
// /super-shake-stack/<key with '/' for '\'>/<value>, one file per value holding its raw bytes.
// Keys and values are named by our own code ("Software\byteQuarry\ShakeStack", "Settings").
// Every folder from "super-shake-stack" down is opened without following a link and must be the
// player's alone (platform/storage.h); a store that is not reads as empty and takes no write.

namespace platform {

// Creates the key when missing and replaces the value atomically; true when the write succeeded.
// A value this run found there but could not read is first kept aside as "<value>.unreadable"
// (replacing an older one), and the player told once; when it cannot be kept, nothing is written.
bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length);

// Reads the value's first `length` bytes into `buffer`; true only when the value is a file
// holding at least that many. A value that is there but shorter, not a file, or not readable
// counts as unreadable: the next write keeps it aside. A missing value is no damage.
bool registryRead(const char* key, const char* value, uint8_t* buffer, size_t length);

// The same for a record of one size only: true only when the value holds exactly `length` bytes.
bool registryReadExact(const char* key, const char* value, uint8_t* buffer, size_t length);

// The stored value's size in bytes; 0 when it is missing or cannot be opened.
size_t registrySize(const char* key, const char* value);

// Folder of the store ("" when neither XDG_CONFIG_HOME nor the home folder gives an absolute
// path). Read from the environment at every call, so tests can move it.
std::string registryFolder();

// Makes the store's folder when missing and checks that it is the player's; false with `why`
// when the store cannot be used.
bool openRegistry(std::string& why);

// Removes what killed writes of the named values left in the key's folder, and nothing else.
void removeRegistryLeftovers(const char* key, std::span<const char* const> values);

// Called after a value's temporary file is complete and before it replaces the value; returning
// false abandons the write there, as a crash at that moment would. Tests only; null removes it.
using RegistryRenameGate = bool (*)(const std::string& temporaryPath);
void setRegistryRenameGate(RegistryRenameGate gate);

// A failed write is reported once per run (platform/save_failure.h), and so is a value kept
// aside; this re-arms both and forgets the values found unreadable (tests).
void rearmRegistryWarning();

}  // namespace platform
