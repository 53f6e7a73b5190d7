#pragma once

namespace platform {
class Display;
}

namespace app {

// What the window, the loop and the display switches ask of the application object. The
// application implements it; until there is one, the shell runs without.
class ShellApplication {
public:
    virtual ~ShellApplication() = default;

    // One picture: called by the message loop whenever no message is pending.
    virtual void frame() = 0;
    // Nothing on the screen moves and no timer or fade runs: until a message comes, another
    // frame would show the same picture, so the loop may wait instead.
    virtual bool atRest() const { return false; }
    // The pause overlay is up (the paused state).
    virtual bool inPauseState() const = 0;
    virtual void setPaused(bool pause, bool muteSound) = 0;
    // Closing the window: a game in progress is saved.
    virtual void saveOnExit() = 0;
    // The glow of the main menu's mode buttons goes out.
    virtual void clearHoverGlow() = 0;
    // After a display-mode switch: the new display, then the display-dependent resources.
    virtual void setDisplay(platform::Display* display) = 0;
    virtual void reloadAfterModeChange() = 0;
    // The values the player set in the options (volumes, switches) go to the settings in memory:
    // a display switch saves the settings and rebuilds the menus from them.
    virtual void storeOptionValues() {}
    // Applies the game-cursor option once (draws the game cursor when it is on).
    virtual void syncCursorOption() = 0;
};

}  // namespace app
