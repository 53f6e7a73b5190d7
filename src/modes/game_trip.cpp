/*
 * Handles the World Trip pictures: loading the map, icons, plane and city images, keeping the trip
 * record in step with the route, drawing the map with an icon per visited city, flying the plane
 * and drawing the closing strip of city pictures. Changes to the record follow one order: read
 * tripProgress, change the copy, setTripProgress, then saveHighScores. drawTripCompletePicture
 * draws into a sprite and puts the target, screen size and dirty tracking back as it found them.
 */
#include <cstdio>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "modes/trip_route.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace modes {

namespace {
// The icon sheet has one 48-pixel column per city. Visited icons come from the row at y 48, and
// the current city's icon from the row at y 0.
constexpr int kIconSize = 48;
// Icons stand in a row at y 412, 70 pixels apart from x 51; the third sits at 51 + 140 = 191.
constexpr int kIconLeft = 51, kIconStep = 70, kIconTop = 412;
// The shadow's offset grows with the plane's height: at height 1 it is 10 right and 15 down.
constexpr float kShadowDriftX = 10.0f, kShadowDriftY = 15.0f;
using platform::kScreenHeight;
using platform::kScreenWidth;

void drawCongratulations(gfx::BitmapFont* font) {
    // A null font draws nothing.
    if (font == nullptr) return;
    font->setOpacity(1.0f);
    font->drawText("Congratulations!", kScreenWidth / 2, 15, gfx::BitmapFont::kAlignCentre);
    font->drawText("You made it around the world.", kScreenWidth / 2, 35, gfx::BitmapFont::kAlignCentre);
}
}  // namespace

void Game::loadTripPictures() {
    worldMap = gfx::Sprite("resources\\gfx\\worldmap.jpg", true);
    worldIcons = gfx::Sprite("resources\\gfx\\worldicon.jpg", true);
    plane = gfx::Sprite("resources\\gfx\\plane.jpg", "resources\\gfx\\planea.gif", true);
    planeShadow = gfx::Sprite("resources\\gfx\\black.gif", "resources\\gfx\\planeshadow.gif", true);
    // City files are numbered from 1, so city 0 loads city1.jpg.
    for (int city = 0; city < game::kTripCities; ++city) {
        char path[32];
        std::snprintf(path, sizeof path, "resources\\gfx\\city%d.jpg", city + 1);
        cities[city] = gfx::Sprite(path, true);
    }
}

int Game::visitedCount() const { return modes::visitedCount(services.tripProgress()); }

int Game::nextCity() const { return modes::nextCity(services.tripProgress()); }

void Game::planRoute() {
    TripProgress trip = services.tripProgress();
    clearFinishedTrip(trip);
    services.setTripProgress(trip);
    services.saveHighScores();
    // The route is reshuffled only when routeRepeatsCity reports true.
    if (!routeRepeatsCity(trip)) return;
    // A new order each trip, unless a seed was asked for.
    platform::seedRandom(platform::startSeed());
    shuffleRoute(trip);
    services.setTripProgress(trip);
    services.saveHighScores();
}

void Game::forgetTrip(bool planNew) {
    TripProgress trip = services.tripProgress();
    clearTrip(trip);
    services.setTripProgress(trip);
    // planRoute saves on its own, so only the other branch saves here.
    if (planNew) planRoute();
    else services.saveHighScores();
}

void Game::plotCourse() {
    flight.plotCourse(kCityOnMap[currentCity]);
    services.saveHighScores();
}

void Game::drawWorldMap(float opacity) {
    // The flight clock restarts each time the map is drawn.
    flight.resetClock();
    surface.blitAlphaFaded(&worldMap, 0, 0, opacity);
    const TripProgress trip = services.tripProgress();
    int place = 0;
    // One bit per city; a shift of 1u covers city numbers below 32.
    unsigned shown = 0;  // a damaged route may repeat a city: its icon is shown once
    for (const int32_t city : trip.route) {
        // Skips unvisited cities and any already shown.
        if (trip.visited[city] == 0 || (shown & (1u << city)) != 0) continue;
        shown |= 1u << city;
        surface.blitRegionAlphaFaded(&worldIcons, kIconLeft + kIconStep * place++, kIconTop, kIconSize * city,
                                     kIconSize, kIconSize, kIconSize, opacity);
    }
    // The current city's icon takes the next free slot after the visited ones.
    surface.blitRegionAlphaFaded(&worldIcons, kIconLeft + kIconStep * place, kIconTop, kIconSize * currentCity, 0,
                                 kIconSize, kIconSize, opacity);
}

bool Game::flyFrame(float dt) {
    // advance returning true plays the plane sound.
    if (flight.advance(dt, kCityOnMap[currentCity])) services.playSound("resources\\sfx\\plane.ogg");
    drawPlane();
    return flight.landed();
}

void Game::drawPlane() {
    const float opacity = flight.opacity(), height = flight.height();
    surface.blitRotated(&planeShadow, flight.planeX + kShadowDriftX * height, flight.planeY + kShadowDriftY * height,
                        flight.planeHeading, opacity, 1.0f);
    surface.blitRotated(&plane, flight.planeX, flight.planeY, flight.planeHeading, opacity, 1.0f);
}

void Game::drawTripCompletePicture(gfx::Sprite& picture) {
    const TripProgress trip = services.tripProgress();
    const bool tracking = surface.dirtyTracking;
    // Tracking is switched off while drawing into the sprite, then restored with the frame target.
    surface.setDirtyTracking(false);
    surface.targetSprite(picture);
    surface.fillRect(0, 0, picture.width, picture.height, 0, 0, 0);
    drawCongratulations(fonts.generalWhite);
    // Only the first two cities of the route go into the picture, from the strip's first-centred
    // position.
    for (int i = 0; i < 2; ++i)
        surface.blit(&cities[trip.route[i]], int(TripStrip::kFirstCentred) + TripStrip::kPictureWidth * i,
                     TripStrip::kTop);
    surface.restoreScreenSize();
    surface.targetFrame();
    surface.setDirtyTracking(tracking);
}

void Game::tripStripFrame(float dt) {
    strip.scroll(dt, mouseX);
    drawTripStrip();
}

void Game::drawTripStrip() {
    const TripProgress trip = services.tripProgress();
    const int left = strip.left(), right = strip.right();
    // Black fills the screen outside the strip and above it, where the congratulations text is
    // drawn.
    if (left > 0) surface.fillRect(0, 0, left, kScreenHeight, 0, 0, 0);
    surface.fillRect(0, 0, kScreenWidth, TripStrip::kTop, 0, 0, 0);
    drawCongratulations(fonts.generalWhite);
    for (int i = 0; i < game::kTripCities; ++i)
        surface.blit(&cities[trip.route[i]], left + TripStrip::kPictureWidth * i, TripStrip::kTop);
    if (right < kScreenWidth) surface.fillRect(right, 0, kScreenWidth - right, kScreenHeight, 0, 0, 0);
}

}  // namespace modes
