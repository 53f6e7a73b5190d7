/*
 * Gives each shell test one run of runGame over a HeadlessPlatform inside a private TempHome, with
 * hooks that count frames and can pass each frame to a test lambda. SetUp and TearDown reset the
 * global settings and version record, so no test sees values left by another. Tests that need the
 * application object call useApplication before run; the FakeApplication it installs records every
 * request from the shell in an ApplicationLog that the fixture holds. storeSettings and
 * storedSettings write and read the settings record in the home's registry folder, so a test can
 * set up a previous run and then check what this run saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/settings.h"
#include "app/shell_application.h"
#include "app/shell_state.h"
#include "app/startup.h"
#include "app/version.h"
#include "platform/headless/headless_platform.h"
#include "platform/registry.h"
#include "support/temp_home.h"

using app::Engine;
using app::Settings;
using app::ShellApplication;
using app::ShellHooks;
using app::decodeSettings;
using app::encodeSettings;
using app::kSettingsRecordSize;
using app::runGame;
using app::shell;
using app::theSettings;
using app::versionRecord;
using platform::Display;

// What the shell asked of the application object; outlives the object itself.
struct ApplicationLog {
    struct PauseCall {
        bool pause, mute;
    };
    bool pausedState = false;  // what inPauseState answers
    std::vector<PauseCall> pauseCalls;
    int saves = 0, glowClears = 0, reloads = 0, cursorSyncs = 0;
    std::vector<Display*> displays;
};

// Stands in for the application object.
class FakeApplication final : public ShellApplication {
public:
    // frame() forwards to onFrame_, so frame counting and eachFrame still run when the application
    // path is in use. log_ is a reference, so the log must outlive this object.
    FakeApplication(ApplicationLog& log, std::function<void()> onFrame) : log_(log), onFrame_(std::move(onFrame)) {}

    void frame() override { onFrame_(); }
    bool inPauseState() const override { return log_.pausedState; }
    void setPaused(bool pause, bool muteSound) override {
        log_.pauseCalls.push_back({pause, muteSound});
        // This also sets shell.paused, so tests that read shell.paused see a pause that reached
        // the game.
        shell.paused = pause;
    }
    void saveOnExit() override { ++log_.saves; }
    void clearHoverGlow() override { ++log_.glowClears; }
    void setDisplay(Display* display) override { log_.displays.push_back(display); }
    void reloadAfterModeChange() override { ++log_.reloads; }
    void syncCursorOption() override { ++log_.cursorSyncs; }

private:
    ApplicationLog& log_;
    std::function<void()> onFrame_;
};

// One run of the whole shell on the headless platform, in a private home.
class ShellTest : public ::testing::Test {
protected:
    // Globals are reset here and in TearDown because runGame works on the shared theSettings and
    // versionRecord.
    void SetUp() override {
        theSettings = Settings{};
        versionRecord = {0, 0};
        platform::rearmRegistryWarning();
        hooks.frame = [this](Engine& engine) { onFrame(engine); };
    }

    void TearDown() override {
        theSettings = Settings{};
        versionRecord = {0, 0};
    }

    // Runs with a FakeApplication instead of the bare frame callback.
    void useApplication() {
        hooks.makeApplication = [this](Engine& engine) {
            return std::unique_ptr<ShellApplication>(
                std::make_unique<FakeApplication>(appLog, [this, &engine] { onFrame(engine); }));
        };
    }

    int run() { return runGame(platform, hooks); }

    void onFrame(Engine& engine) {
        ++frames;
        if (eachFrame) eachFrame(engine);
    }

    // A settings record as a previous run of this version left it.
    void storeSettings(const Settings& settings) {
        uint8_t record[kSettingsRecordSize];
        encodeSettings(settings, record);
        TempHome::writeFile(home.registryKeyFolder() / "Settings",
                            std::vector<unsigned char>(record, record + sizeof record));
        // The version bytes are this build's own, so the record reads as one left by a run of this
        // version.
        TempHome::writeFile(home.registryKeyFolder() / "Version", {app::kVersionMajor, app::kVersionMinor});
    }

    std::optional<Settings> storedSettings() const {
        const auto bytes = TempHome::readFile(home.registryKeyFolder() / "Settings");
        // A missing file, or one shorter than a record, gives nullopt; any bytes past the record
        // size are ignored.
        if (!bytes || bytes->size() < kSettingsRecordSize) return std::nullopt;
        uint8_t record[kSettingsRecordSize];
        std::copy_n(bytes->begin(), kSettingsRecordSize, record);
        return decodeSettings(record);
    }

    std::filesystem::path crashMarker() const { return home.gameDataFolder() / "ss.dat"; }

    TempHome home;
    platform::HeadlessPlatform platform;
    ShellHooks hooks;
    ApplicationLog appLog;
    int frames = 0;
    // onFrame calls this after it increments frames, so frames already includes the current frame
    // while this runs.
    std::function<void(Engine&)> eachFrame;
};
