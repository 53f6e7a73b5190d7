/*
 * Gives each test a throwaway home. The constructor makes a unique temporary folder, creates four
 * subfolders in it and points the four variables at them, recording each old value first. The
 * destructor restores the working directory and the variables, then deletes the folder tree,
 * ignoring filesystem errors.
 */
#include "support/temp_home.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
// Order must match the values array in the constructor, since index i pairs a variable with its
// folder.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
}

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sss-home-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer in place, so root_ takes the generated
    // name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    savedWorkingDirectory_ = std::filesystem::current_path();
    for (const auto& folder : {home(), configHome(), dataHome(), runtimeDir()})
        std::filesystem::create_directories(folder);
    // owner_all leaves the runtime folder at mode 0700.
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    const std::filesystem::path values[] = {home(), configHome(), dataHome(), runtimeDir()};
    for (size_t i = 0; i < std::size(kVariables); ++i) {
        const char* old = std::getenv(kVariables[i]);
        // An unset variable is kept as nullopt, so the destructor unsets it rather than setting it
        // empty.
        saved_.push_back({kVariables[i], old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        setenv(kVariables[i], values[i].c_str(), 1);
    }
}

TempHome::~TempHome() {
    std::error_code ignored;
    std::filesystem::current_path(savedWorkingDirectory_, ignored);
    for (const SavedVariable& variable : saved_) {
        if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
        else unsetenv(variable.name);
    }
    std::filesystem::remove_all(root_, ignored);
}

void TempHome::writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<unsigned char>> TempHome::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty file gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
