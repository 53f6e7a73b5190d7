#pragma once

#include <cstdint>

#include "game/trip_progress.h"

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
};

}  // namespace game
