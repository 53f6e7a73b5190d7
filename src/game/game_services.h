#pragma once

#include <cstdint>
#include <functional>

#include "game/trip_progress.h"

namespace gfx {
class Sprite;
}

// What the game asks of the application that runs it. The application implements it; tests
// use a recording fake.
namespace game {

class GameServices {
public:
    virtual ~GameServices() = default;

    // An effect named by its path in the sound list ("resources\sfx\rotate.ogg").
    virtual void playSound(const char* path) = 0;
    // Jumps the music to a tune (an order of the module) and applies the volumes for it.
    virtual void musicCue(int order) = 0;
    // The order the music is playing now, to come back to after the danger tune.
    virtual int musicOrder() = 0;
    // After `seconds` the music pauses; `resumeOrder` is where it picks up again later.
    virtual void pauseMusicAfter(float seconds, int resumeOrder) = 0;
    // The key went up since the last frame (platform key codes).
    virtual bool keyReleased(uint32_t key) = 0;
    // The application is showing the game (not paused, not in a menu or a question over it).
    virtual bool applicationInGame() { return true; }

    // The World Trip progress as held in the high-score record in memory. Changing it does not
    // write the record; saveHighScores does, loadHighScores reads it back.
    virtual TripProgress tripProgress() { return {}; }
    virtual void setTripProgress(const TripProgress&) {}
    virtual void saveHighScores() {}
    virtual void loadHighScores() {}

    // The screens and switches the game's flow drives; without an application they do nothing.
    // A looping effect; the channel it plays on, -1 when loops are off.
    virtual int playLooped(const char* /*path*/) { return -1; }
    // Stops a looping effect started by playLooped.
    virtual void stopLooped(int /*channel*/, const char* /*path*/) {}
    // After `seconds` the music resumes and jumps to `order`.
    virtual void resumeMusicAfter(float /*seconds*/, int /*order*/) {}
    // The cross-fade from the picture on screen to `to` (null: to the picture it already holds).
    virtual void startTransition(const gfx::Sprite* /*from*/, const gfx::Sprite* /*to*/, float /*speed*/) {}
    // One frame of it; true once it is over.
    virtual bool stepTransition(float /*dt*/) { return true; }
    // What Esc does to a question: close it with neither answer, back to where it was asked (the
    // game, or the title's menu for a question asked before a game began).
    enum class EscapeTo : uint8_t { Game, Title };
    // Where the box stands: over the board when it is about the game in hand, otherwise in the
    // middle of the screen.
    enum class QuestionPlace : uint8_t { ScreenCentre, OverBoard };
    // The two-button question over the game. "Yes" returns to the title when `yesLeavesGame`,
    // otherwise both answers stay in the game; the answer's action runs once the box is gone.
    // The answers are taken by value: the application keeps them until the box is gone.
    virtual void ask(const char* /*title*/, const char* /*text*/, bool /*yesLeavesGame*/,
                     std::function<void()> /*onYes*/,  // NOLINT(performance-unnecessary-value-param)
                     std::function<void()> /*onNo*/,   // NOLINT(performance-unnecessary-value-param)
                     EscapeTo /*escape*/, QuestionPlace /*place*/) {}
    // This frame is not shown (a question is about to take over the screen).
    virtual void skipPresent() {}
    virtual bool paused() { return false; }
    virtual void setPaused(bool /*pause*/, bool /*muteSound*/) {}
    // The in-game sound switch: music and effects off (every channel paused) or back on.
    virtual void setGameSound(bool /*on*/) {}
    // The options screen over the game, which comes back as it was when it closes.
    virtual void openOptionsFromGame() {}
    // The mode's instruction card has not been shown yet; marking it shown saves the settings.
    virtual bool instructionsPending(int /*mode*/) { return false; }
    virtual void instructionsShown(int /*mode*/) {}
    virtual bool hintsEnabled() { return false; }
    // Hints off, as the options toggle would turn them off, and saved.
    virtual void turnHintsOff() {}
    // A framed text button, lit while the pointer is over it.
    virtual void drawTextButton(const char* /*text*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*red*/,
                                int /*green*/, int /*blue*/, float /*opacity*/) {}
    // The pointer put at a screen position (client pixels).
    virtual void placePointer(int /*x*/, int /*y*/) {}
    // The finished game's score into the current mode's table in memory; false when it takes
    // no place.
    virtual bool insertHighScore(float /*score*/) { return false; }
    // The name of the new high-score row is typed next.
    virtual void beginHighScoreEntry() {}
    // The game is over: back to the title with a cross-fade.
    virtual void returnToTitle() {}
    // A new game (not one continued from a save) is about to open its first level.
    virtual void gameBegins() {}
};

}  // namespace game
