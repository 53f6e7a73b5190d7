#pragma once

// A Game with World Trip pictures in flat colours: the map, one colour per icon (city and lit
// or unlit), per city picture, the plane and its shadow, so a pixel tells what is drawn where.

#include <algorithm>
#include <initializer_list>

#include "game_fixture.h"
#include "gfx/surface.h"

namespace game_test {

constexpr uint32_t kMapColour = 0x0000F0u;
constexpr uint32_t kPlaneColour = 0xF0F000u;
constexpr uint32_t kShadowColour = 0x300030u;
inline uint32_t iconColour(int city, bool lit) { return 0x400000u + uint32_t(city) * 0x1000u + (lit ? 0x80u : 0x10u); }
inline uint32_t cityColour(int city) { return 0x00A000u + uint32_t(city) * 0x10u; }

class GameTripTest : public GameTest {
protected:
    GameTripTest() {
        game->worldMap = flatSprite(640, 480, kMapColour);
        game->plane = flatSprite(66, 65, kPlaneColour);
        game->planeShadow = flatSprite(66, 65, kShadowColour);
        game->worldIcons = gfx::Sprite(384, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 384; ++x)
                game->worldIcons.pixels[y * 384 + x] = 0xFF000000u | iconColour(x / 48, y >= 48);
        for (int city = 0; city < game::kTripCities; ++city)
            game->cities[city] = flatSprite(348, 480, cityColour(city));
        f.surface().targetFrame();
    }

    uint32_t frameAt(int x, int y) { return f.surface().frame[y * 640 + x] & 0xFFFFFFu; }
    void setRoute(std::initializer_list<int32_t> route) { std::copy(route.begin(), route.end(), services.trip.route); }
};

}  // namespace game_test
