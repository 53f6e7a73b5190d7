/*
 * Records a game as it is played and plays a recording back through the game. ReplayRecorder wraps
 * another services object, passing calls on to inner_ while noting what they return; dealing()
 * comes before the deal and gameBegins() after it, each capturing the random generator's state.
 * Each beginFrame flushes the frame before it into the replay, answers given between frames ride
 * on the next frame, and a game over or leaving encodes the replay and writes the mode's file.
 * ReplayPlayer reseeds the generator the same way, feeds the recorded frames to Game::frame, hands
 * back recorded answers through next(), and sets strayed_ when the game and the recording part
 * ways.
 */
#include "modes/replay_services.h"

#include <algorithm>
#include <string>

#include "modes/game.h"
#include "platform/atomic_file.h"
#include "platform/random.h"
#include "platform/save_failure.h"
#include "platform/storage.h"

namespace modes {

namespace {

constexpr platform::StorageRoot kReplays = platform::StorageRoot::Data;

// The five Game fields a run carries, as ReplayStart's flag bits; beginFrame compares this with
// lastFlags_ to catch changes made between frames.
uint8_t runFlags(const Game& game) {
    uint8_t flags = 0;
    if (game.pointerPlaced) flags |= ReplayStart::kPointerPlaced;
    if (game.rotateHintPending) flags |= ReplayStart::kRotateHintPending;
    if (game.bombHintPending) flags |= ReplayStart::kBombHintPending;
    if (game.soundOn) flags |= ReplayStart::kSoundOn;
    if (game.difficultyChosen) flags |= ReplayStart::kDifficultyChosen;
    return flags;
}

// Each bit both sets and clears its field, so one flag byte replaces all five.
void applyRunFlags(Game& game, uint8_t flags) {
    game.pointerPlaced = (flags & ReplayStart::kPointerPlaced) != 0;
    game.rotateHintPending = (flags & ReplayStart::kRotateHintPending) != 0;
    game.bombHintPending = (flags & ReplayStart::kBombHintPending) != 0;
    game.soundOn = (flags & ReplayStart::kSoundOn) != 0 ? 1 : 0;
    game.difficultyChosen = (flags & ReplayStart::kDifficultyChosen) != 0;
}

}  // namespace

// Stops any recording in progress without writing it and keeps the generator's state from before
// the deal.
void ReplayRecorder::dealing() {
    recording_ = false;
    inFrame_ = false;
    dealSeed_ = platform::randomState();
}

void ReplayRecorder::gameBegins() {
    inner_.gameBegins();
    // Without a game the recorder stays off.
    if (game_ == nullptr) return;
    replay_ = Replay{};
    ReplayStart& s = replay_.start;
    s.dealSeed = dealSeed_;
    // Taken after the deal, matching play(), which reseeds with it after newGame.
    s.playSeed = platform::randomState();
    s.mode = uint8_t(game_->mode);
    // Clamped to 0 to 2, the range decodeReplay accepts.
    s.difficulty = uint8_t(std::clamp(game_->difficulty, 0, 2));
    s.flags = lastFlags_ = runFlags(*game_);
    s.trip = inner_.tripProgress();
    lines_.reset();
    pendingAnswer_ = ReplayFrame::kNoAnswer;
    inFrame_ = false;
    recording_ = true;
}

// Appends the finished frame and only then samples lines and flags, so changes the frame itself
// made are not mistaken for changes between frames.
void ReplayRecorder::flushFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (replay_.frameCount() >= kMaxReplayFrames) {
        // Longer than any file the reader takes: the game goes on unrecorded.
        recording_ = false;
        return;
    }
    replay_.append(frame_);
    lines_.update(game_->scoring.linesCleared);
    lastFlags_ = runFlags(*game_);
}

void ReplayRecorder::beginFrame(float dt, bool click, bool rightClick, int x, int y) {
    if (!recording_) return;
    // The flush can stop recording at the frame cap, hence the second check.
    flushFrame();
    if (!recording_) return;
    frame_ = ReplayFrame{};
    frame_.dt = dt;
    // Clamped to int16_t, the range readFrame accepts.
    frame_.x = int16_t(std::clamp(x, int(INT16_MIN), int(INT16_MAX)));
    frame_.y = int16_t(std::clamp(y, int(INT16_MIN), int(INT16_MAX)));
    frame_.buttons = uint8_t((click ? ReplayFrame::kClick : 0) | (rightClick ? ReplayFrame::kRightClick : 0));
    // An answer given since the last frame belongs to this one, because play() applies it before
    // calling Game::frame.
    frame_.answer = pendingAnswer_;
    pendingAnswer_ = ReplayFrame::kNoAnswer;
    if (const uint8_t flags = runFlags(*game_); flags != lastFlags_) {
        // Only a frame of the game can ask a question or open the options: the two never meet
        // between the same frames, and a recording that saw them do so would not play back.
        if (frame_.answer != ReplayFrame::kNoAnswer) {
            recording_ = false;
            return;
        }
        frame_.answer = ReplayFrame::kRunFlags;
        frame_.runFlags = flags;
    }
    inFrame_ = true;
}

uint8_t ReplayRecorder::note(uint8_t answer) {
    if (!inFrame_) return answer;
    // The answer always passes through unchanged; one past kMaxFrameAnswers in a single frame
    // stops the recording.
    if (frame_.answerCount >= kMaxFrameAnswers) {
        recording_ = inFrame_ = false;  // a frame the format cannot hold
        return answer;
    }
    frame_.answers[frame_.answerCount++] = answer;
    return answer;
}

void ReplayRecorder::ask(const char* title, const char* text, bool yesLeavesGame, std::function<void()> onYes,
                         std::function<void()> onNo, EscapeTo escape, QuestionPlace place) {
    // An answer is input taken between two frames; one that leaves the game ends the recording.
    auto yes = [this, yesLeavesGame, onYes = std::move(onYes)] {
        // Read before onYes runs, so leave() follows only a yes answered while recording.
        const bool recorded = recording_;
        if (recorded) pendingAnswer_ = ReplayFrame::kYes;
        if (onYes) onYes();
        if (recorded && yesLeavesGame) leave();
    };
    auto no = [this, onNo = std::move(onNo)] {
        if (recording_) pendingAnswer_ = ReplayFrame::kNo;
        if (onNo) onNo();
    };
    inner_.ask(title, text, yesLeavesGame, std::move(yes), std::move(no), escape, place);
}

bool ReplayRecorder::insertHighScore(float score) {
    // The inner result is noted among this frame's answers so playback gets the same placement;
    // the game-over end then closes the recording.
    const bool placed = note(inner_.insertHighScore(score)) != 0;
    if (recording_) finish(ReplayEnd::kGameOver);
    return placed;
}

void ReplayRecorder::leave() {
    if (recording_) finish(ReplayEnd::kLeft);
}

void ReplayRecorder::finish(ReplayEnd::Kind kind) {
    // The frame in progress is flushed first so the last frame is counted.
    flushFrame();
    if (!recording_) return;
    recording_ = false;
    replay_.end.kind = kind;
    replay_.end.score = game_->scoring.score;
    replay_.end.lines = lines_.total();
    replay_.end.frames = replay_.frameCount();
    // Kept in lastWritten_ even when saving is disabled.
    lastWritten_ = encodeReplay(replay_);
    if (platform::savingDisabled()) return;
    int error = 0;
    std::string folder;
    const char* name = replayFileName(replay_.start.mode);
    // As an automatic save: the player hears of a folder that takes nothing, the game goes on.
    if (!platform::writeStoredFile(kReplays, name, lastWritten_.data(), lastWritten_.size(), error, folder) &&
        error != 0)
        platform::reportSaveFailure(platform::storageFolder(kReplays), error, false);
}

uint8_t ReplayPlayer::next() {
    // Hands out this frame's recorded answers in order; asking outside a frame or more often than
    // recorded marks the playback strayed and answers 0.
    if (frame_ == nullptr || answered_ >= frame_->answerCount) {
        strayed_ = true;
        return 0;
    }
    return frame_->answers[std::size_t(answered_++)];
}

ReplayEnd ReplayPlayer::play(Game& game) {
    const ReplayStart& start = replay_.start;
    // Same order as the recording: the deal seed before newGame, the play seed before
    // startNewGame.
    platform::seedRandom(start.dealSeed);
    game.newGame(start.mode);
    platform::seedRandom(start.playSeed);
    applyRunFlags(game, start.flags);
    game.difficulty = start.difficulty;
    game.startNewGame();
    LineCounter lines;
    uint32_t frames = 0;
    for (const ReplayRun& run : replay_.runs) {
        for (uint32_t i = 0; i < run.count; ++i) {
            const ReplayFrame& f = run.frame;
            if (f.answer == ReplayFrame::kRunFlags) {
                applyRunFlags(game, f.runFlags);
            } else if (f.answer != ReplayFrame::kNoAnswer) {
                // Both callbacks are taken and cleared, so each question is answered once; an
                // answer with no question waiting marks a stray.
                std::function<void()> answer = f.answer == ReplayFrame::kYes ? std::move(onYes_) : std::move(onNo_);
                onYes_ = onNo_ = nullptr;
                if (answer) answer();
                else strayed_ = true;
            }
            frame_ = &f;
            answered_ = 0;
            game.frame(f.dt, (f.buttons & ReplayFrame::kClick) != 0, (f.buttons & ReplayFrame::kRightClick) != 0, f.x,
                       f.y);
            // Fewer answers taken than recorded is a stray as well.
            if (answered_ != f.answerCount) strayed_ = true;
            frame_ = nullptr;
            lines.update(game.scoring.linesCleared);
            ++frames;
        }
    }
    ReplayEnd end;
    // Built the way finish() builds the recorded end, so the two can be compared with ReplayEnd's
    // ==.
    end.kind = gameOver_ ? ReplayEnd::kGameOver : ReplayEnd::kLeft;
    end.score = game.scoring.score;
    end.lines = lines.total();
    end.frames = frames;
    return end;
}

}  // namespace modes
