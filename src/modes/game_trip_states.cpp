// World Trip's states as the frame's dispatch calls them. The trip's flow (legs, map, flight,
// trip-complete screen) is not built yet: until it is, choosing World Trip leads back to the
// title instead of into a game that could not go on.
#include "game/game_services.h"
#include "modes/game.h"

namespace modes {

void Game::startNewTrip() { services.returnToTitle(); }

void Game::mapFadeInFrame(float) {}
void Game::flightFrame(float) {}
void Game::tripCompleteFadeFrame(float) {}
void Game::tripCompleteFrame(float) {}
void Game::advanceLeg() {}

}  // namespace modes
