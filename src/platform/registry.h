#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The current user's registry, kept as files: $XDG_CONFIG_HOME (default ~/.config)
// /super-shake-stack/<key with '/' for '\'>/<value>, one file per value holding its raw bytes.
// Keys and values are named by our own code ("Software\byteQuarry\ShakeStack", "Settings").

namespace platform {

// Creates the key when missing and replaces the value atomically; true when the write succeeded.
bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length);

// Reads at most `length` bytes of the value from its start into `buffer`; true only when the
// value exists and was read. A shorter value leaves the rest of `buffer` untouched: callers that
// need a whole record check registrySize first.
bool registryRead(const char* key, const char* value, uint8_t* buffer, size_t length);

// The stored value's size in bytes; 0 when it is missing or cannot be opened.
size_t registrySize(const char* key, const char* value);

// Folder of the store ("" when neither XDG_CONFIG_HOME nor the home folder gives an absolute
// path). Read from the environment at every call, so tests can move it.
std::string registryFolder();

// Removes what writes killed before their rename left in the store's folders.
void removeRegistryLeftovers();

// Called after a value's temporary file is complete and before it replaces the value; returning
// false abandons the write there, as a crash at that moment would. Tests only; null removes it.
using RegistryRenameGate = bool (*)(const std::string& temporaryPath);
void setRegistryRenameGate(RegistryRenameGate gate);

// A failed write is reported once per run (platform/save_failure.h); this re-arms it (tests).
void rearmRegistryWarning();

}  // namespace platform
