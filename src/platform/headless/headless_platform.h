#pragma once

#include <string>
#include <vector>

#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/script.h"
#include "platform/platform.h"

namespace platform {

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    bool owned = false;
};

// The platform without a screen: messages come from a Script, time from a FakeClock that moves
// by `frameSeconds` before every frame, and what would be shown is recorded. The loop of `run`
// plays the script: each look for messages takes its next steps.
class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    bool processorHasMmx() const override { return hasMmx; }
    bool displayAvailable(std::string& why) const override {
        if (!noDisplay) return true;
        why = "no display in this test";
        return false;
    }
    DesktopMode desktopMode() const override { return desktop; }

    bool createWindow(const char* title, int x, int y, int clientWidth, int clientHeight) override;
    void destroyWindow() override;
    bool hasWindow() const override { return hasWindow_; }
    // A fullscreen window covers the screen from its corner, as on a desktop.
    EdgeRect windowRect() const override {
        return video_.isOpen() && !video_.windowed() ? clientRectOnScreen() : window_;
    }
    EdgeRect clientRectOnScreen() const override;
    void moveWindow(int x, int y) override;
    void setWindowedSize(int width, int height) override { windowedWidth = width, windowedHeight = height; }
    bool isForeground() const override { return foreground_; }
    void setWindowIcon(const uint32_t* argb, int width, int height) override {
        if (argb != nullptr) iconWidth = width, iconHeight = height;
    }

    VideoBackend& video() override { return video_; }

    bool openUrl(const char* address) override {
        openedUrls.emplace_back(address);
        return true;
    }

    Point cursorPosition() const override { return cursor_; }
    void setCursorPosition(int x, int y) override { cursor_ = {x, y}; }

    // Test side.
    Script& script() { return script_; }
    FakeClock& fakeClock() { return clock_; }
    HeadlessVideo& headlessVideo() { return video_; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
    const std::string& windowTitle() const { return title_; }
    int windowsCreated() const { return windowsCreated_; }
    int framesStarted() const { return framesStarted_; }
    // Scripted frame times that went by in waits for a message (see pumpEventsFor).
    int framesWaited() const { return framesWaited_; }
    bool cursorVisible() const { return cursorCounter() >= 0; }

    DesktopMode desktop{32, 1920, 1080};
    bool hasMmx = true;
    bool noDisplay = false;           // as when no display server can be reached
    bool refuseWindow = false;        // the display is there but the window cannot be made
    bool closeWhenScriptEnds = true;  // the player closes the window once the script is done
    bool echoMessageBoxes = false;    // also write boxes to standard error
    bool boxesShowUnicode = true;     // false: as an X box under a locale without UTF-8
    double frameSeconds = 1.0 / 60.0;
    std::vector<std::string> openedUrls;
    int sleeps = 0;  // frame-pacing waits asked for, and their total
    int64_t sleptNanoseconds = 0;
    int windowedWidth = 0;  // the last windowed size the game asked for (0: none)
    int windowedHeight = 0;
    int iconWidth = 0;  // size of the last window icon set
    int iconHeight = 0;

protected:
    // Time stands still without frames: the wait is recorded, not slept.
    void sleepFor(int64_t nanoseconds) override {
        ++sleeps;
        sleptNanoseconds += nanoseconds;
    }
    void presentMessageBox(const char* caption, const char* text, bool owned, const char* standardErrorText) override;
    bool messageBoxShowsUnicode() const override { return boxesShowUnicode; }
    void pumpEvents(bool block) override;
    // Script time goes by in frames: a wait lets as many go by undrawn as fit in it, ending at
    // the next message or call.
    void pumpEventsFor(int milliseconds) override;
    void applyCursorVisible(bool) override {}

private:
    void deliver(const WindowMessage& message);
    void deliverBatch();
    void scriptEnded(bool block);

    Script script_;
    FakeClock clock_;
    ScopedClock installedClock_{clock_};
    HeadlessVideo video_;
    std::vector<MessageBoxRecord> boxes_;
    std::string title_;
    EdgeRect window_{};
    bool hasWindow_ = false;
    bool foreground_ = false;
    Point cursor_{};
    int windowsCreated_ = 0;
    int framesStarted_ = 0;
    int framesWaited_ = 0;
    bool waiting_ = false;
    int endings_ = 0;
};

}  // namespace platform
