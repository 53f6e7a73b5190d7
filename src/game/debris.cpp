#include "game/debris.h"

#include <cmath>

#include "game/random.h"

namespace game {

namespace {
constexpr float kTrembleGravity = 20.3f;

struct Heading {
    float cos, sin;
};

// The board's blocks move straight up or down, and the frame they land on is a rule. A sine
// from the C library may differ in its last bit from one machine to the next, so these two
// take the correctly rounded values; anything else only flies for show.
Heading headingOf(float angle) {
    constexpr float kUp = 90.0f * kDegreesToRadiansPiAs314;
    constexpr float kDown = 270.0f * kDegreesToRadiansPiAs314;
    if (angle == kUp) return {0x1.a17a2p-11f, 0x1.fffff6p-1f};
    if (angle == kDown) return {-0x1.391f86p-9f, -0x1.ffffap-1f};
    return {std::cos(angle), std::sin(angle)};
}
}  // namespace

void Debris::launch(float startX, float startY, float speedRandom, float speedBase, float angleDegrees,
                    float lifeSeconds, bool withGravity, int tileIndex, float gravityAccel) {
    x = startX;
    y = startY;
    speed = float(int(random01() * speedRandom)) + speedBase;
    angle = angleDegrees * kDegreesToRadiansPiAs314;
    life = lifeSeconds;
    gravity = withGravity;
    tile = tileIndex;
    accel = gravityAccel;
    opacity = 1.0f;
    elapsed = wobblePhase = wobbleTime = delay = 0;
    holdInPlace = riseMove = hop = 0;
    active = 1;
}

void Debris::update(float dt) {
    if (delay > 0) {
        delay -= dt;
        return;
    }
    wobblePhase += dt * 6.28f;
    wobbleTime += dt;
    elapsed += dt;
    const Heading heading = headingOf(angle);
    x += heading.cos * dt * speed;
    y -= heading.sin * speed * dt;
    // Not scaled by dt: the fall speeds the game was tuned with depend on it.
    if (gravity) y += elapsed * elapsed * (wobble ? kTrembleGravity : accel);

    if (targetCell < 0) {
        life -= dt;
        if (life < 0) active = 0;
        return;
    }
    const bool arrived = gravity ? y >= targetY : (y <= targetY && !holdInPlace);
    if (arrived) {
        wobble = 0;
        active = 0;
        x = targetX;
        y = targetY;
    }
}

DrawPosition Debris::drawPosition() const {
    if (!wobble) return {int(x), int(y)};
    const float s = wobbleTime * 18.84f;
    const float q = 2.0f * std::sin(2.0f * s + wobblePhase) * wobbleAmplitude;
    return {int(x + std::cos(s) * q), int(y + std::sin(s) * q)};
}

}  // namespace game
