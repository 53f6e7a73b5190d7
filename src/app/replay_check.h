#pragma once

#include <cstdio>

namespace app {

// Exit statuses of --verify-replay.
inline constexpr int kReplayMatches = 0, kReplayDiffers = 1, kReplayUnreadable = 2;

// Plays the recorded game at full speed through the real game, with nothing shown or heard and
// no file touched, and tells whether it reaches the end the file recorded.
int verifyReplay(const char* path, std::FILE* out, std::FILE* err);

}  // namespace app
