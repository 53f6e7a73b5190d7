#pragma once

#include <cstdint>

// A moving block: the board's per-cell movers (falling, rising, trembling, hopping) and the
// free effect particles share it.
namespace game {

// Degrees to radians with pi taken as 3.14, as the rules have always turned them: the exact
// factor would bend every particle's path a little away from the paths players know.
constexpr float kDegreesToRadiansPiAs314 = 0.017444444f;

struct DrawPosition {
    int x, y;
};

struct Debris {
    float x = 0, y = 0;
    float targetX = 0, targetY = 0;
    float life = 0;
    uint8_t active = 0;
    float speed = 0;
    float opacity = 0;
    float angle = 0;
    float elapsed = 0;
    uint8_t gravity = 0;
    int tile = 0;
    int targetCell = -1;  // -1: a free particle
    uint8_t wobble = 0;
    uint8_t holdInPlace = 0;  // never arrives: the tremble before a rise
    uint8_t riseMove = 0;
    float wobbleAmplitude = 0;
    float wobblePhase = 0, wobbleTime = 0;
    float accel = 0;
    float delay = 0;
    uint8_t hop = 0;

    // Starts a movement; callers then set the target and the flags they need. Draws one
    // random number (the speed).
    void launch(float startX, float startY, float speedRandom, float speedBase, float angleDegrees, float lifeSeconds,
                bool withGravity, int tileIndex, float gravityAccel);
    void update(float dt);
    // Where the block is drawn: its position, shaken when trembling.
    DrawPosition drawPosition() const;
    // Stopped where it is, no longer heading anywhere.
    void stop() {
        active = 0;
        targetCell = -1;
    }
};

}  // namespace game
