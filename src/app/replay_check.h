#pragma once

#include <cstdio>

#include "modes/replay.h"

namespace app {

// Exit statuses of --verify-replay.
inline constexpr int kReplayMatches = 0, kReplayDiffers = 1, kReplayUnreadable = 2;

// Plays the recorded game at full speed through the real game, with nothing shown or heard and
// no file touched, and tells whether it reaches the end the file recorded.
int verifyReplay(const char* path, std::FILE* out, std::FILE* err);

// The game built as the application builds it, on a surface that shows nothing, played from the
// replay's start through its frames; `strayed` when the game asked what the recording never
// answered.
modes::ReplayEnd playReplay(const modes::Replay& replay, bool& strayed);

}  // namespace app
