#include "platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/save_failure.h"
#include "platform/storage.h"

namespace platform {
namespace {

// Values this run found but could not read, as "key\value"; a write keeps them aside first.
// The window's place is written by a thread of its own, so these are guarded.
std::mutex unreadableGuard;
std::set<std::string> unreadableValues;
bool keptAsideSaid = false;

// A name part may not climb out of the store or hide among our temporary files (which start
// with '.'); a value name is one part, a key is parts joined by '\'.
bool validPart(std::string_view part) {
    return !part.empty() && part.front() != '.' && part.find('/') == std::string_view::npos;
}

bool validValue(const char* value) {
    return value != nullptr && validPart(value) && std::string_view(value).find('\\') == std::string_view::npos;
}

// The key's folder below the store's root, "Software/byteQuarry/ShakeStack"; false for a key
// that would climb out of the store.
bool keyFolder(const char* key, std::string& folder) {
    if (key == nullptr) return false;
    std::string_view rest = key;
    while (true) {
        const size_t end = rest.find('\\');
        const std::string_view part = rest.substr(0, end);
        if (!validPart(part)) return false;
        folder.append(part);
        if (end == std::string_view::npos) return true;
        folder += '/';
        rest.remove_prefix(end + 1);
    }
}

// The value's name below the store's root; "" when the key or value is not a valid name.
std::string valueName(const char* key, const char* value) {
    std::string name;
    if (!validValue(value) || !keyFolder(key, name)) return {};
    return name + '/' + value;
}

std::string valueId(const char* key, const char* value) { return std::string(key) + '\\' + value; }

// Moves a value this run could not read out of the way of its replacement, so that what the
// player had is never destroyed unread. False with `error` when it cannot be moved.
bool keepAsideIfUnreadable(const std::string& name, const char* key, const char* value, int& error) {
    std::unique_lock<std::mutex> lock(unreadableGuard);
    const auto found = unreadableValues.find(valueId(key, value));
    if (found == unreadableValues.end()) return true;
    std::string keptAs;
    if (!keepStoredFileAside(StorageRoot::Settings, name, keptAs, error)) return false;
    unreadableValues.erase(found);
    if (keptAs.empty()) return true;  // gone in the meantime: nothing to keep
    const bool firstTime = !keptAsideSaid;
    keptAsideSaid = true;
    lock.unlock();
    reportStoredFileProblem(describeStoredFile(StorageRoot::Settings, name) + " could not be read. It is kept as " +
                                keptAs + " and a new one takes its place.",
                            firstTime);
    return true;
}

// A value shorter than asked, or (`exact`) longer, is no record of ours.
bool readValue(const char* key, const char* value, uint8_t* buffer, size_t length, bool exact) {
    const std::string name = valueName(key, value);
    if (name.empty()) return false;
    std::vector<uint8_t> bytes;
    int error = 0;
    const StoredRead found = readStoredFile(StorageRoot::Settings, name, bytes, exact ? length + 1 : length, error);
    // A missing value is no damage; a store that is not the player's is not read at all.
    if (found == StoredRead::Missing) return false;
    const bool read = found == StoredRead::Read && bytes.size() == length;
    if (read) std::copy(bytes.begin(), bytes.end(), buffer);
    const std::lock_guard<std::mutex> lock(unreadableGuard);
    if (read) unreadableValues.erase(valueId(key, value));
    else unreadableValues.insert(valueId(key, value));
    return read;
}

}  // namespace

bool registryWrite(const char* key, const char* value, const uint8_t* data, size_t length) {
    const std::string name = valueName(key, value);
    if (savingDisabled() || name.empty()) return false;
    int failure = 0;
    std::string folder;
    if (!keepAsideIfUnreadable(name, key, value, failure)) {
        reportSaveFailure(describeStoredFile(StorageRoot::Settings, name.substr(0, name.rfind('/'))), failure);
        return false;
    }
    const bool written = writeStoredFile(StorageRoot::Settings, name, data, length, failure, folder);
    if (!written && failure != 0 && !folder.empty()) reportSaveFailure(folder, failure);
    return written;
}

bool registryRead(const char* key, const char* value, uint8_t* buffer, size_t length) {
    return readValue(key, value, buffer, length, false);
}

bool registryReadExact(const char* key, const char* value, uint8_t* buffer, size_t length) {
    return readValue(key, value, buffer, length, true);
}

size_t registrySize(const char* key, const char* value) {
    const std::string name = valueName(key, value);
    return name.empty() ? 0 : storedFileSize(StorageRoot::Settings, name);
}

std::string registryFolder() { return settingsFolder(); }

bool openRegistry(std::string& why) { return openStorageRoot(StorageRoot::Settings, false, why); }

void removeRegistryLeftovers(const char* key, std::span<const char* const> values) {
    std::string folder;
    if (keyFolder(key, folder)) removeStoredLeftovers(StorageRoot::Settings, folder, values);
}

void setRegistryRenameGate(RegistryRenameGate gate) { setRenameGate(gate); }

void rearmRegistryWarning() {
    rearmSaveFailureReport();
    const std::lock_guard<std::mutex> lock(unreadableGuard);
    unreadableValues.clear();
    keptAsideSaid = false;
}

}  // namespace platform
