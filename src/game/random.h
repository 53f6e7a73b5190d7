#pragma once

// The random helpers of every game rule, drawn from the one 15-bit generator so that a seed
// replays a game move for move. Call order matters: each draw advances the shared state.
namespace game {

// 0.0 to 1.0, both ends included.
float random01();

// lo + (draw mod (hi - lo + 1)), kept within [lo, hi].
int randomInt(int lo, int hi);

}  // namespace game
