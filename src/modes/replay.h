#pragma once

// A recorded game: where it started (the generator's state, the mode and what the run carried
// into it) and what the game was given each frame, so that playing the frames again through the
// real game reaches the same end. Frames repeat a lot, so they are kept as runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/trip_progress.h"

namespace modes {

// Raised whenever a change alters how a game plays: an older recording would play into nonsense.
inline constexpr uint32_t kRulesVersion = 1;
inline constexpr uint16_t kReplayFormatVersion = 1;

// About nine hours at 60 frames a second; a longer file is refused before anything is filled.
inline constexpr uint32_t kMaxReplayFrames = 1u << 21;
inline constexpr std::size_t kMaxReplayBytes = std::size_t(16) << 20;
// What the game asked of the application in one frame (keys, the pause, a transition's end...).
inline constexpr int kMaxFrameAnswers = 12;

// The last game of each mode, in the data folder: its name in the replays folder, and its path.
inline constexpr const char* kReplayFolder = "replays";
const char* replayBaseName(int mode);
const char* replayFileName(int mode);

struct ReplayFrame {
    static constexpr uint8_t kClick = 1, kRightClick = 2;
    // What happened between the previous frame and this one: a question answered, or the run's
    // flags changed by the application (the options turning the hints back on).
    enum Answer : uint8_t { kNoAnswer = 0, kYes = 1, kNo = 2, kRunFlags = 3 };

    float dt = 0;
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;
    uint8_t answer = kNoAnswer;
    uint8_t runFlags = 0;  // with kRunFlags: ReplayStart's flags from this frame on
    uint8_t answerCount = 0;
    std::array<uint8_t, kMaxFrameAnswers> answers{};

    friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

struct ReplayRun {
    uint32_t count = 0;
    ReplayFrame frame;
};

struct ReplayStart {
    uint32_t rulesVersion = kRulesVersion;
    uint32_t dealSeed = 0;  // the generator as the game was dealt
    uint32_t playSeed = 0;  // and as its first frame began
    uint8_t mode = 0;
    uint8_t difficulty = 1;
    // What a run carries from one game into the next.
    enum Flag : uint8_t {
        kPointerPlaced = 1,
        kRotateHintPending = 2,
        kBombHintPending = 4,
        kSoundOn = 8,
        kDifficultyChosen = 16,
    };
    uint8_t flags = 0;
    game::TripProgress trip;
};

struct ReplayEnd {
    enum Kind : uint8_t { kGameOver = 1, kLeft = 2 };
    uint8_t kind = kGameOver;
    float score = 0;
    int32_t lines = 0;
    uint32_t frames = 0;

    friend bool operator==(const ReplayEnd&, const ReplayEnd&) = default;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayRun> runs;
    ReplayEnd end;

    uint32_t frameCount() const;
    // Adds a frame, joining the last run when it is the same.
    void append(const ReplayFrame& frame);
};

std::vector<uint8_t> encodeReplay(const Replay& replay);

// Checks everything before filling anything: a foreign, damaged, truncated or oversized file, or
// one from other rules, is refused with the reason in `why`; `replay` is then untouched.
bool decodeReplay(std::span<const uint8_t> bytes, Replay& replay, std::string& why);

}  // namespace modes
