// World Trip's flow: a new trip, each leg from the map and the flight to its play, the step to
// the next leg after the tally, and the trip-complete screen.
#include <algorithm>

#include "game/game_services.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "modes/trip_route.h"

namespace modes {

namespace {
constexpr float kMapFadeSpeed = 3.5f;
constexpr float kTripCompleteFade = 4.0f;
constexpr int kLapLinePoints = 150;
constexpr int kLapLines = 4;
constexpr float kLapRiseCut = 0.5f;
constexpr float kShortestLegRise = 3.0f;
constexpr int kScreenCentreX = 320;

static_assert(game::kTripRows >= game::kTripCities + 1, "a row for each leg, and one past the last");
}  // namespace

void Game::startNewTrip() {
    forgetTrip(true);
    services.saveHighScores();
    state = Playing;
    beginLeg();
}

void Game::beginLeg() {
    const game::TripTable& table = config.trip;
    const int leg = visitedCount();
    boardWidth = table.width[leg];
    board.create(boardWidth);

    flight.toTakeOff();
    currentCity = nextCity();
    mode = WorldTrip;
    plotCourse();
    state = MapFadeIn;

    bag.setWeights(table.weights[leg], config.pieceKindCount);
    refillBag();
    dealPieces();
    services.musicCue(kOrderPlay);

    // The rise of the leg's own row comes when the plane lands.
    game::Scoring& s = scoring;
    riseInterval = riseTimer = riseTimerFull = float(table.riseSeconds[0]);
    s.linePoints = table.linePoints[s.level] + kLapLinePoints * s.lap;
    s.cubePoints = (s.lap + s.level + 10) * 5;
    s.levelCount = game::kTripCities;

    drawModeScreen();
    fadeLevel = 0;
    fadeSpeed = kMapFadeSpeed;
}

void Game::mapFadeInFrame(float dt) {
    fadeLevel += dt * fadeSpeed;
    if (fadeLevel >= 1.0f) {
        fadeLevel = 1.0f;
        state = Flight;
        // The plane flies over the map from now on: it is what the screen comes back to.
        surface.targetBackground();
        drawWorldMap(1.0f);
        surface.targetFrame();
    }
    drawWorldMap(fadeLevel);
}

void Game::flightFrame(float dt) {
    if (flyFrame(dt)) startLegPlay();
}

void Game::startLegPlay() {
    const game::TripTable& table = config.trip;
    game::Scoring& s = scoring;
    riseInterval = riseTimer = riseTimerFull = float(table.riseSeconds[visitedCount()]);
    s.linesCleared = 0;
    flight.planeSoundPending = true;
    s.linePoints = table.linePoints[s.level] + kLapLinePoints * s.lap;
    s.cubePoints = (s.lap + s.level + 10) * 5;
    s.linesTarget = table.linesTarget[s.level] + kLapLines * s.lap;
    askDifficulty = 0;
    openLevel();
}

void Game::advanceLeg() {
    const game::TripTable& table = config.trip;
    game::Scoring& s = scoring;
    const int previous = s.level;
    s.level += 1;
    if (s.level >= s.levelCount) {
        s.lap += 1;
        s.level = s.levelCount - 1;
    }
    // Stand-ins until the plane lands, in case the game is saved on the map.
    s.linesCleared = 0;
    s.linesTarget = table.linesTarget[previous] + kLapLines * s.lap;
    riseInterval = float(table.riseSeconds[previous]);
    riseTimer = riseTimerFull = std::max(kShortestLegRise, riseInterval - kLapRiseCut * float(s.lap));
    s.linePoints = table.linePoints[s.level] + kLapLinePoints * s.lap;
    s.cubePoints = (s.lap + s.level + 10) * 5;

    TripProgress trip = services.tripProgress();
    trip.visited[currentCity] = 1;
    services.setTripProgress(trip);
    if (visitedCount() == game::kTripCities) tripComplete();
    else beginLeg();
}

void Game::tripComplete() {
    state = TripCompleteFade;
    if (tripPicture.width != surface.width || tripPicture.height != surface.height)
        tripPicture = gfx::Sprite(surface.width, surface.height);
    drawTripCompletePicture(tripPicture);
    services.startTransition(nullptr, &tripPicture, kTripCompleteFade);
    deleteSaveFile();
}

void Game::tripCompleteFadeFrame(float dt) {
    if (!services.stepTransition(dt)) return;
    state = TripComplete;
    mouseX = kScreenCentreX;
}

void Game::tripCompleteFrame(float dt) {
    tripStripFrame(dt);
    if (!clicked) return;
    // The strip stays under the name entry.
    surface.targetBackground();
    drawTripStrip();
    surface.targetFrame();
    // Forgotten and saved before the score's reload, so the reload cannot bring the finished
    // trip back and the route planned next is a new one.
    forgetTrip(false);
    finishGame();
    planRoute();
}

}  // namespace modes
