/*
 * Gives each test a fresh temporary root that holds config, which XDG_CONFIG_HOME points at, and
 * work, which becomes the working folder, and resets the process-wide records and registry hooks.
 * TearDown undoes the environment and folder changes, resets the records again and deletes the
 * root. Helpers build the two key folders' paths, write and read files directly, and encode
 * records into byte vectors to compare with stored values.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app/settings.h"
#include "platform/registry.h"

using app::HighScoreTable;
using app::Settings;
using app::encodeHighScores;
using app::encodeSettings;
using app::kHighScoreRecordSize;
using app::kSettingsRecordSize;
using app::setRouteReplanner;
using app::theHighScores;
using app::theSettings;
using app::versionRecord;

// A private registry store and working directory for one test, and the process-wide records
// back at their start-of-process values.
class SettingsStoreTest : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable and keep
    // exactly six X's.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sss-a2-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        config_ = root_ / "config";
        work_ = root_ / "work";
        std::filesystem::create_directories(work_);
        // Saved before it is overwritten so that TearDown can restore it, or unset it if it was
        // absent.
        savedConfigHome_ = environment("XDG_CONFIG_HOME");
        savedWorkingDirectory_ = std::filesystem::current_path();
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        // Tests place saved games in work_, which becomes the base for relative paths.
        std::filesystem::current_path(work_);
        resetProcessRecords();
    }

    // The working folder is restored before root_ is deleted, so the process is not left in a
    // removed folder.
    void TearDown() override {
        std::filesystem::current_path(savedWorkingDirectory_);
        if (savedConfigHome_) {
            setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        resetProcessRecords();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Static so tests can reset between loop cases; it also clears the rename gate and rearms the
    // once-per-run registry warning.
    static void resetProcessRecords() {
        theSettings = Settings{};
        versionRecord = {0, 0};
        theHighScores = HighScoreTable{};
        setRouteReplanner(nullptr);
        platform::setRegistryRenameGate(nullptr);
        platform::rearmRegistryWarning();
    }

    static std::optional<std::string> environment(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::filesystem::path keyFolder() const { return config_ / "super-shake-stack/Software/byteQuarry/ShakeStack"; }
    // A second key folder, where the InstallVersion record is written.
    std::filesystem::path installFolder() const { return config_ / "super-shake-stack/Software/Brightfen/ShakeStack"; }

    // Creates missing parent folders and truncates any existing file; write errors are not
    // checked.
    static void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Gives nullopt when the file cannot be opened, which lets tests compare a missing value
    // against expected bytes.
    static std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void storeValue(const char* value, const std::vector<uint8_t>& bytes) const {
        writeFile(keyFolder() / value, bytes);
    }
    std::optional<std::vector<uint8_t>> storedValue(const char* value) const { return readFile(keyFolder() / value); }

    static std::vector<uint8_t> settingsBytes(const Settings& settings) {
        uint8_t record[kSettingsRecordSize];
        encodeSettings(settings, record);
        return std::vector<uint8_t>(record, record + sizeof record);
    }

    static std::vector<uint8_t> highScoreBytes(const HighScoreTable& table) {
        static uint8_t record[kHighScoreRecordSize];
        encodeHighScores(table, record);
        return std::vector<uint8_t>(record, record + sizeof record);
    }

    // Protected so tests can build their own paths under the same root.
    std::filesystem::path root_, config_, work_;

private:
    std::optional<std::string> savedConfigHome_;
    std::filesystem::path savedWorkingDirectory_;
};
