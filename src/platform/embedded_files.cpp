/*
 * Finds data files built into the program by name, ignoring letter case, and first searches a list
 * of blocks lent at run time. The built-in table is generated and linked in under C names. Each
 * lent entry owns its name string, and its EmbeddedFile points into that string, so every change
 * to the list points all names again. requireEmbeddedFile adds checks on top of the lookup and
 * reports failures through reportFatal.
 */
#include "platform/embedded_files.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fatal.h"

// Generated from the files under resources/ (cmake/Resources.cmake).
extern "C" const platform::EmbeddedFile sss_builtin_files[];
extern "C" const size_t sss_builtin_file_count;

namespace platform {

static_assert(sizeof(EmbeddedFile) == 3 * sizeof(void*), "the generated table lays out three words");

namespace {

// ASCII letters only; other bytes compare as they are.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool sameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (upper(*a) != upper(*b)) return false;
    }
    // Both names must end together, so "AB" does not match "ABC".
    return *a == *b;
}

struct LentFile {
    std::string name;
    EmbeddedFile file;
};

// Built on first use, so lending works before or after static start-up.
std::vector<LentFile>& lentFiles() {
    static std::vector<LentFile> files;
    return files;
}

}  // namespace

const EmbeddedFile* findEmbeddedFile(const char* name) {
    if (name == nullptr) return nullptr;
    for (const LentFile& lent : lentFiles()) {
        if (sameName(lent.name.c_str(), name)) return &lent.file;
    }
    for (const EmbeddedFile& file : builtInFiles()) {
        if (sameName(file.name, name)) return &file;
    }
    return nullptr;
}

const EmbeddedFile* requireEmbeddedFile(const char* name) {
    // A null name is looked up and reported as "".
    if (name == nullptr) name = "";
    const EmbeddedFile* found = findEmbeddedFile(name);
    if (found == nullptr) {
        reportFatal("ERR_ID: %d\nFile %s not found.", ENOENT, name);
        return nullptr;
    }
    // Null data with size 0 passes as an empty file.
    if (found->data == nullptr && found->size > 0) {
        reportFatal("ERR_ID: %d\nFile %s load failure.", EIO, name);
        return nullptr;
    }
    if (found->size > size_t(INT32_MAX)) {
        reportFatal("ERR_ID: %d\nFile %s memory error.", EOVERFLOW, name);
        return nullptr;
    }
    return found;
}

std::span<const EmbeddedFile> builtInFiles() { return {sss_builtin_files, sss_builtin_file_count}; }

void addEmbeddedFile(const char* name, const uint8_t* data, size_t size) {
    // Removing first keeps one entry per name, so a second loan under one name replaces the first.
    removeEmbeddedFile(name);
    auto& files = lentFiles();
    files.push_back({name, {nullptr, data, size}});
    // Point every entry's name at its own string again: push_back may have moved them.
    for (LentFile& lent : files) lent.file.name = lent.name.c_str();
}

void removeEmbeddedFile(const char* name) {
    auto& files = lentFiles();
    // Erasing moves the later entries, and a moved short string may hold its characters at a new
    // address.
    std::erase_if(files, [name](const LentFile& lent) { return sameName(lent.name.c_str(), name); });
    for (LentFile& lent : files) lent.file.name = lent.name.c_str();
}

}  // namespace platform
