#pragma once

// The game asks its services for keys, the pause, a transition's end, the settings... Every
// answer it gets is input as much as the pointer is. The recorder stands between the game and
// the application and writes down each frame's pointer, buttons, frame time and answers; the
// player gives them back to a game with no application behind it.

#include <functional>

#include "game/game_services.h"
#include "modes/replay.h"

namespace modes {

class Game;

// Lines cleared over the whole game: the scoring's count starts again every level.
class LineCounter {
public:
    void reset() { total_ = last_ = 0; }
    void update(int linesThisLevel) {
        if (linesThisLevel > last_) total_ += linesThisLevel - last_;
        last_ = linesThisLevel;
    }
    int total() const { return total_; }

private:
    int total_ = 0, last_ = 0;
};

class ReplayRecorder final : public game::GameServices {
public:
    explicit ReplayRecorder(game::GameServices& inner) : inner_(inner) {}
    void attach(Game& game) { game_ = &game; }

    // Before the game is dealt: the generator as it stands then.
    void dealing();
    // Around each of the game's frames: only what the game asks within one is its input.
    void beginFrame(float dt, bool click, bool rightClick, int x, int y);
    void endFrame() { flushFrame(); }
    // The player left the game in progress (the window closed, or "Save Game?" answered "Yes").
    void leave();
    bool recording() const { return recording_; }
    const Replay& replay() const { return replay_; }
    // The last file written, for tests; empty while none was.
    const std::vector<uint8_t>& lastWritten() const { return lastWritten_; }

    void gameBegins() override;
    void playSound(const char* path) override { inner_.playSound(path); }
    void musicCue(int order) override { inner_.musicCue(order); }
    int musicOrder() override { return int(note(uint8_t(inner_.musicOrder()))); }
    void pauseMusicAfter(float seconds, int resumeOrder) override { inner_.pauseMusicAfter(seconds, resumeOrder); }
    bool keyReleased(uint32_t key) override { return note(inner_.keyReleased(key)) != 0; }
    bool applicationInGame() override { return note(inner_.applicationInGame()) != 0; }
    game::TripProgress tripProgress() override { return inner_.tripProgress(); }
    void setTripProgress(const game::TripProgress& trip) override { inner_.setTripProgress(trip); }
    void saveHighScores() override { inner_.saveHighScores(); }
    void loadHighScores() override { inner_.loadHighScores(); }
    int playLooped(const char* path) override { return int(note(uint8_t(inner_.playLooped(path) + 1))) - 1; }
    void stopLooped(int channel, const char* path) override { inner_.stopLooped(channel, path); }
    void resumeMusicAfter(float seconds, int order) override { inner_.resumeMusicAfter(seconds, order); }
    void startTransition(const gfx::Sprite* from, const gfx::Sprite* to, float speed) override {
        inner_.startTransition(from, to, speed);
    }
    bool stepTransition(float dt) override { return note(inner_.stepTransition(dt)) != 0; }
    void ask(const char* title, const char* text, bool yesLeavesGame, std::function<void()> onYes,
             std::function<void()> onNo, EscapeTo escape, QuestionPlace place) override;
    void skipPresent() override { inner_.skipPresent(); }
    bool paused() override { return note(inner_.paused()) != 0; }
    void setPaused(bool pause, bool muteSound) override { inner_.setPaused(pause, muteSound); }
    void setGameSound(bool on) override { inner_.setGameSound(on); }
    void openOptionsFromGame() override { inner_.openOptionsFromGame(); }
    bool instructionsPending(int mode) override { return note(inner_.instructionsPending(mode)) != 0; }
    void instructionsShown(int mode) override { inner_.instructionsShown(mode); }
    bool hintsEnabled() override { return note(inner_.hintsEnabled()) != 0; }
    void turnHintsOff() override { inner_.turnHintsOff(); }
    void drawTextButton(const char* text, int x, int y, int width, int height, int red, int green, int blue,
                        float opacity) override {
        inner_.drawTextButton(text, x, y, width, height, red, green, blue, opacity);
    }
    void placePointer(int x, int y) override { inner_.placePointer(x, y); }
    bool insertHighScore(float score) override;
    void beginHighScoreEntry() override { inner_.beginHighScoreEntry(); }
    void returnToTitle() override { inner_.returnToTitle(); }

private:
    uint8_t note(uint8_t answer);
    uint8_t note(bool answer) { return note(uint8_t(answer ? 1 : 0)); }
    void flushFrame();
    void finish(ReplayEnd::Kind kind);

    game::GameServices& inner_;
    Game* game_ = nullptr;
    Replay replay_;
    ReplayFrame frame_;
    bool inFrame_ = false;
    bool recording_ = false;
    uint32_t dealSeed_ = 0;
    uint8_t pendingAnswer_ = ReplayFrame::kNoAnswer;
    uint8_t lastFlags_ = 0;  // the run's flags as the last frame left them
    LineCounter lines_;
    std::vector<uint8_t> lastWritten_;
};

// Plays a replay into a game that has its configuration and pictures, with nothing behind it:
// no sound, no file, no table is touched.
class ReplayPlayer final : public game::GameServices {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay), trip_(replay.start.trip) {}

    // Every frame, from the deal on; the end the game reached.
    ReplayEnd play(Game& game);
    // The game asked something the recording did not answer, or left an answer unasked.
    bool strayed() const { return strayed_; }

    void playSound(const char*) override {}
    void musicCue(int) override {}
    int musicOrder() override { return next(); }
    void pauseMusicAfter(float, int) override {}
    bool keyReleased(uint32_t) override { return next() != 0; }
    bool applicationInGame() override { return next() != 0; }
    game::TripProgress tripProgress() override { return trip_; }
    void setTripProgress(const game::TripProgress& trip) override { trip_ = trip; }
    int playLooped(const char*) override { return int(next()) - 1; }
    bool stepTransition(float) override { return next() != 0; }
    void ask(const char*, const char*, bool, std::function<void()> onYes, std::function<void()> onNo, EscapeTo,
             QuestionPlace) override {
        onYes_ = std::move(onYes);
        onNo_ = std::move(onNo);
    }
    bool paused() override { return next() != 0; }
    bool instructionsPending(int) override { return next() != 0; }
    bool hintsEnabled() override { return next() != 0; }
    bool insertHighScore(float) override {
        gameOver_ = true;
        return next() != 0;
    }

private:
    uint8_t next();

    const Replay& replay_;
    game::TripProgress trip_;
    const ReplayFrame* frame_ = nullptr;
    int answered_ = 0;
    bool strayed_ = false;
    bool gameOver_ = false;
    std::function<void()> onYes_, onNo_;
};

}  // namespace modes
