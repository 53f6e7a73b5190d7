#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A private home for one test: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point
// into a fresh temporary folder while the object lives. The environment and the working
// directory are put back, and the folder removed, when it goes.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path configHome() const { return root_ / "config"; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::filesystem::path runtimeDir() const { return root_ / "runtime"; }
    // Where the game keeps its crash marker and saved games.
    std::filesystem::path gameDataFolder() const { return dataHome() / "super-shake-stack"; }
    // Where the settings store keeps the game's registry key.
    std::filesystem::path registryKeyFolder() const {
        return configHome() / "super-shake-stack/Software/byteQuarry/ShakeStack";
    }

    static void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
    static std::optional<std::vector<unsigned char>> readFile(const std::filesystem::path& path);

private:
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };

    std::filesystem::path root_;
    std::filesystem::path savedWorkingDirectory_;
    std::vector<SavedVariable> saved_;
};
