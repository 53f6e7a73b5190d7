#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/crash_marker.h"
#include "app/display_switch.h"
#include "app/engine.h"
#include "app/fatal_handler.h"
#include "app/save_failure_notice.h"
#include "app/settings.h"
#include "app/shell_application.h"
#include "app/shell_frames.h"
#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "app/version.h"
#include "app/window_placement.h"
#include "app/window_proc.h"
#include "app/window_size.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite.h"
#include "modes/replay.h"
#include "modes/save_layout.h"
#include "platform/atomic_file.h"
#include "platform/fatal.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "platform/save_failure.h"
#include "platform/screen.h"
#include "platform/storage.h"
#include "platform/termination.h"

namespace app {

namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// The saved position is kept only when the whole picture area lies on the desktop.
bool placeOnDesktop(Settings& settings) {
    const int x = settings.windowX, y = settings.windowY;
    const bool unset = x == -1 && y == -1;
    const bool off = x < 0 || x > shell.desktopWidth - kWidth || y < 0 || y > shell.desktopHeight - kHeight;
    if (!unset && !off) return false;
    settings.windowX = shell.desktopWidth / 2 - 323;
    settings.windowY = shell.desktopHeight / 2 - 250;
    return true;
}

void placeWindowOnDesktop() {
    if (placeOnDesktop(theSettings)) saveSettings();
}

bool createMainWindow(MainWindow& mainWindow, platform::Platform& platform) {
    platform.setWindowProcedure(windowProc);
    shell.mainWindow = &mainWindow;
    mainWindow.window = &platform;
    // A second copy was turned away before this by the lock; a failure here means no window.
    if (platform.createWindow(kWindowTitle, theSettings.windowX, theSettings.windowY, kWidth, kHeight)) return true;
    shell.mainWindow = nullptr;
    mainWindow.window = nullptr;
    return false;
}

void setWindowIcon(platform::Platform& platform) {
    const gfx::Sprite icon("resources\\gfx\\icon.jpg", "resources\\gfx\\icona.gif", true);
    if (!icon.empty()) platform.setWindowIcon(icon.pixels, icon.width, icon.height);
}

void chooseDisplay() {
    if (theSettings.colourDepth != 16 && theSettings.colourDepth != 32) theSettings.colourDepth = 32;
    shell.windowedNow = theSettings.windowed != 0;
    shell.currentDepth = theSettings.colourDepth;
    if (shell.desktopDepth == 16 || shell.desktopDepth == 32) theSettings.forcedFullscreen = 0;

    shell.modeSwitching = true;
    int result = 0;
    if (theSettings.windowed && desktopAllowsWindow(shell.desktopDepth)) {
        result = createDisplay(true, kWidth, kHeight, shell.desktopDepth, false);
        shell.modeSwitching = false;
    } else {
        if (theSettings.windowed) {
            reportWindowedImpossible();
            shell.currentDepth = 32;
            theSettings.forcedFullscreen = 1;
        }
        const int depth = theSettings.windowed ? 32 : theSettings.colourDepth;
        const bool forced = theSettings.windowed != 0;
        theSettings.windowed = 0;
        shell.windowedNow = false;
        // Asked once: the next start goes straight to fullscreen without the message.
        if (forced) saveSettings();
        result = createDisplay(false, kWidth, kHeight, depth, false);
        // A forced fullscreen leaves the switch flag set.
        if (!forced) shell.modeSwitching = false;
    }
    if (result < 0) displayFailed(true);
}

void shutDown(std::unique_ptr<Engine>& engine, std::unique_ptr<ShellApplication>& application,
              std::unique_ptr<gfx::ResourceStreams>& streams, MainWindow& mainWindow, platform::Platform& platform) {
    shell.engine = nullptr;
    engine.reset();
    shell.application = nullptr;
    application.reset();
    streams.reset();
    shell.modeSwitching = true;
    shell.display.reset();
    platform.destroyWindow();
    platform.setWindowProcedure(nullptr);
    shell.mainWindow = nullptr;
    mainWindow = MainWindow{};
    storeWindowPlacementNow();
    deleteCrashMarker();
}

}  // namespace

namespace {

// The folders the game writes to, and the single-copy lock that keeps a second copy out of them.
enum class Storage { Ours, None, SecondCopy };

Storage openStorage(platform::InstanceLock& lock, std::string& problem) {
    if (!platform::openStorageRoot(platform::StorageRoot::Data, true, problem)) {
        // Nowhere of the player's own: nothing is kept.
        platform::setSavingDisabled(true);
        return Storage::None;
    }
    switch (lock.acquire(platform::storageFolder(platform::StorageRoot::Data), problem)) {
    case platform::InstanceLock::Result::HeldElsewhere: return Storage::SecondCopy;
    case platform::InstanceLock::Result::Unavailable:
        // Another copy may be writing the same files: this one plays but keeps nothing.
        platform::setSavingDisabled(true);
        return Storage::None;
    case platform::InstanceLock::Result::Held: break;
    }
    // The settings store must be the player's as the data folder is, or nothing is kept.
    if (!platform::openRegistry(problem)) {
        platform::setSavingDisabled(true);
        return Storage::None;
    }
    return Storage::Ours;
}

void closeStorage() { platform::setSavingDisabled(false); }

// Said once, in the game, when there is no folder to save in.
void tellNothingIsSaved(platform::Platform& platform, const std::string& problem) {
    const std::string text = "The game cannot keep files: " + problem +
                             ".\nIt runs without saving: settings, high scores and saved games will not be kept.";
    platform.showMessageBox(kWindowTitle, text.c_str(), platform.hasWindow());
    platform::muteAutomaticSaveFailures();
}

void endShellServices() {
    uninstallFatalHandler();
    uninstallDisplayLostHandler();
    uninstallSaveFailureNotice();
    platform::removeTerminationHandlers();
    closeStorage();
    shell.platform = nullptr;
}

}  // namespace

int runGame(platform::Platform& platform, const ShellHooks& hooks) {
    resetShellState();
    shell.platform = &platform;
    installFatalHandler();
    installDisplayLostHandler();
    installSaveFailureNotice();
    platform::rearmSaveFailureReport();
    platform::clearTermination();
    platform::installTerminationHandlers();

    programVersion = {kVersionMajor, kVersionMinor};
    if (!platform.processorHasMmx()) {
        platform::reportFatal("MMX not supported, this program requires MMX.");
        endShellServices();
        return kStartFailed;
    }
    // Nothing is written before the window is sure: a start that cannot show itself leaves no trace.
    std::string why;
    if (!platform.displayAvailable(why)) {
        std::fprintf(stderr, "Super Shake Stack needs a graphical display: %s\n", why.c_str());
        endShellServices();
        return kStartFailed;
    }
    const platform::DesktopMode desktop = platform.desktopMode();
    shell.desktopDepth = desktop.bitsPerPixel;
    shell.desktopWidth = desktop.width;
    shell.desktopHeight = desktop.height;

    platform::InstanceLock lock;
    std::string storageProblem;
    const Storage storage = openStorage(lock, storageProblem);
    if (storage == Storage::SecondCopy) {
        // The first copy has been asked to come forward; this one ends without a word.
        endShellServices();
        return 0;
    }

    MainWindow mainWindow;
    mainWindow.running = false;
    theSettings = readSettings();
    placeOnDesktop(theSettings);
    shell.windowedSize = loadWindowSize(shell.desktopWidth, shell.desktopHeight);
    platform.setWindowedSize(shell.windowedSize.width, shell.windowedSize.height);
    auto streams = std::make_unique<gfx::ResourceStreams>();
    if (!createMainWindow(mainWindow, platform)) {
        std::fprintf(stderr, "Super Shake Stack cannot open its window.\n");
        streams.reset();
        endShellServices();
        return kStartFailed;
    }
    // What killed writes of an earlier run left behind; no other copy writes here now.
    if (storage == Storage::Ours) {
        const char* const ownFiles[] = {modes::saveFileName(0), modes::saveFileName(1), modes::saveFileName(2),
                                        modes::saveFileName(3), kCrashMarkerName};
        platform::removeStoredLeftovers(platform::StorageRoot::Data, {}, ownFiles);
        const char* const replays[] = {modes::replayBaseName(0), modes::replayBaseName(1), modes::replayBaseName(2),
                                       modes::replayBaseName(3)};
        platform::removeStoredLeftovers(platform::StorageRoot::Data, modes::kReplayFolder, replays);
        removeStoreLeftovers();
    }
    loadSettings();
    placeWindowOnDesktop();
    loadSettings();
    handleCrashMarker();
    chooseDisplay();

    platform.setArrowCursor();
    setWindowIcon(platform);
    // A fullscreen window's place is the screen's corner; the window goes back to the stored one.
    shell.savedWindowRect = shell.windowedNow ? platform.windowRect()
                                              : platform::EdgeRect{theSettings.windowX, theSettings.windowY,
                                                                   theSettings.windowX + shell.windowedSize.width,
                                                                   theSettings.windowY + shell.windowedSize.height};

    // Without a display there is nothing to draw into; the pending close ends the run.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ShellApplication> application;
    if (shell.display != nullptr) {
        engine = std::make_unique<Engine>(shell.display.get(), hooks.audioDevice);
        shell.engine = engine.get();
        if (hooks.makeApplication) {
            application = hooks.makeApplication(*engine);
            shell.application = application.get();
        }
    }
    hideSystemCursorAtStart();
    if (storage == Storage::None && shell.display != nullptr) tellNothingIsSaved(platform, storageProblem);

    ShellFrames frames(mainWindow, [&] {
        if (shell.application != nullptr) shell.application->frame();
        else if (hooks.frame) hooks.frame(*shell.engine);
    });
    platform.run(frames);

    shutDown(engine, application, streams, mainWindow, platform);
    const bool failed = shell.fatalError || shell.displayLost;
    endShellServices();
    lock.release();
    return failed ? kStartFailed : 0;
}

}  // namespace app
