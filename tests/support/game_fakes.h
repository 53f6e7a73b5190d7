/*
 * RecordingServices answers the game core's service calls by storing each call's arguments in
 * public fields, and answers queries from fields a test sets beforehand. The trip record has a
 * working copy and a saved copy, which saveHighScores and loadHighScores copy between. BoardArt
 * builds one-colour tiles, a background and a crumble strip, and hands them with a surface and the
 * services to a BoardContext. Because each picture has its own colour, a pixel read back tells
 * which picture was drawn there.
 */
#pragma once

// Stand-ins for what the game core draws with and asks of the application: a recording
// services fake and pictures whose pixels say what was drawn where.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/game_services.h"
#include "gfx/sprite.h"

using gfx::Sprite;
using gfx::Surface;

namespace game_test {

class RecordingServices : public game::GameServices {
public:
    void playSound(const char* path) override { sounds.emplace_back(path); }
    // The cue becomes the order that musicOrder reports, so later calls see the music as switched.
    void musicCue(int order) override {
        cues.push_back(order);
        playingOrder = order;
    }
    int musicOrder() override { return playingOrder; }
    void pauseMusicAfter(float seconds, int resumeOrder) override {
        pauseSeconds = seconds;
        this->resumeOrder = resumeOrder;
    }
    // Only the single key in releasedKey counts as released; it is 0 until a test sets it.
    bool keyReleased(uint32_t key) override { return key == releasedKey; }
    bool applicationInGame() override { return inGame; }
    // The trip record in memory and as last saved, like the high-score record's two copies.
    game::TripProgress tripProgress() override { return trip; }
    void setTripProgress(const game::TripProgress& progress) override { trip = progress; }
    // Copies the working trip into savedTrip and counts the save; loadHighScores restores that
    // copy, so a test sees what a reload would bring back.
    void saveHighScores() override {
        savedTrip = trip;
        ++highScoreSaves;
    }
    void loadHighScores() override { trip = savedTrip; }

    // Logged in `sounds` like playSound, so count() includes loops; the returned loopChannel (7 by
    // default) lets a test match later stopLooped records.
    int playLooped(const char* path) override {
        sounds.emplace_back(path);
        return loopChannel;
    }
    void stopLooped(int channel, const char* path) override { stoppedLoops.emplace_back(channel, path); }
    void resumeMusicAfter(float seconds, int order) override {
        resumeSeconds = seconds;
        resumeMusicOrder = order;
    }
    // Only the target sprite is kept; the frame counter restarts for stepTransition.
    void startTransition(const gfx::Sprite*, const gfx::Sprite* to, float) override {
        transitionTarget = to;
        transitionFrames = 0;
    }
    // Reports the transition finished on the fourth step after a start: the counter goes 1, 2, 3,
    // 4, and only 4 exceeds kTransitionFrames.
    bool stepTransition(float) override { return ++transitionFrames > kTransitionFrames; }
    // The callbacks are kept so a test can answer the question later by calling onYes or onNo
    // itself.
    void ask(const char* title, const char* text, bool yesLeavesGame, std::function<void()> onYes,
             std::function<void()> onNo, EscapeTo escape, QuestionPlace place) override {
        questions.push_back({title, text, yesLeavesGame, std::move(onYes), std::move(onNo), escape, place});
    }
    void skipPresent() override { ++skippedPresents; }
    bool paused() override { return isPaused; }
    void setPaused(bool pause, bool muteSound) override {
        isPaused = pause;
        pauseMuted = muteSound;
    }
    void setGameSound(bool on) override { gameSound = on; }
    void openOptionsFromGame() override { ++optionsOpened; }
    // `instructions` holds four flags, so mode must be 0 to 3.
    bool instructionsPending(int mode) override { return instructions[mode]; }
    void instructionsShown(int mode) override { instructions[mode] = false; }
    bool hintsEnabled() override { return hints; }
    void turnHintsOff() override { hints = false; }
    void drawTextButton(const char*, int, int, int, int, int, int, int, float) override {}
    void placePointer(int x, int y) override { pointer = {x, y}; }
    // Every score is logged; it qualifies at or above qualifyingScore, so with the default 1.0 a
    // score of 0.5 returns false.
    bool insertHighScore(float score) override {
        insertedScores.push_back(score);
        return score >= qualifyingScore;
    }
    void beginHighScoreEntry() override { ++nameEntries; }
    void returnToTitle() override { ++titleReturns; }

    struct Question {
        std::string title, text;
        bool yesLeavesGame;
        std::function<void()> onYes, onNo;
        EscapeTo escape;
        QuestionPlace place;
    };
    static constexpr int kTransitionFrames = 3;

    int count(const std::string& path) const { return int(std::count(sounds.begin(), sounds.end(), path)); }

    std::vector<std::string> sounds;
    std::vector<int> cues;
    int playingOrder = 0;
    float pauseSeconds = -1;
    int resumeOrder = -1;
    uint32_t releasedKey = 0;
    game::TripProgress trip, savedTrip;
    int highScoreSaves = 0;
    bool inGame = true;
    int loopChannel = 7;
    std::vector<std::pair<int, std::string>> stoppedLoops;
    float resumeSeconds = -1;
    int resumeMusicOrder = -1;
    const gfx::Sprite* transitionTarget = nullptr;
    int transitionFrames = 0;
    std::vector<Question> questions;
    int skippedPresents = 0;
    bool isPaused = false, pauseMuted = false;
    bool gameSound = true;
    int optionsOpened = 0;
    bool instructions[4] = {true, true, true, true};
    bool hints = true;
    std::pair<int, int> pointer{-1, -1};
    std::vector<float> insertedScores;
    float qualifyingScore = 1.0f;
    int nameEntries = 0, titleReturns = 0;
};

// Every picture is one flat colour, so a pixel tells which picture landed on it.
inline uint32_t tileColour(int tile) { return 0x102030u + uint32_t(tile) * 0x010101u; }
// Frame 3 gives 0xC08003, so each crumble frame differs in the low byte.
inline uint32_t crumbleColour(int frame) { return 0xC08000u + uint32_t(frame); }
constexpr uint32_t kBackgroundColour = 0x202020u;

// The high byte is forced to 0xFF so every pixel is opaque.
inline Sprite flatSprite(int w, int h, uint32_t rgb) {
    Sprite s(w, h);
    s.fill(0xFF000000u | rgb);
    return s;
}

struct BoardArt {
    BoardArt() {
        for (int i = 0; i < game::kMaxTiles; ++i) tiles[i] = flatSprite(24, 24, tileColour(i));
        background = flatSprite(640, 480, kBackgroundColour);
        // Sixteen frames of 39 by 39 side by side; column x belongs to frame x / 39, so x = 80 is
        // painted with frame 2's colour.
        crumble = Sprite(39 * 16, 39);
        for (int y = 0; y < 39; ++y)
            for (int x = 0; x < 39 * 16; ++x)
                crumble.pixels[y * crumble.width + x] = 0xFF000000u | crumbleColour(x / 39);
    }
    // The context points into this object's sprites, so the BoardArt must outlive it.
    game::BoardContext context(Surface* surface, game::GameServices* services) {
        return {surface, tiles, &background, &crumble, services};
    }

    // Tile i is a 24 by 24 square of tileColour(i).
    Sprite tiles[game::kMaxTiles];
    Sprite background;
    Sprite crumble;
};

}  // namespace game_test
