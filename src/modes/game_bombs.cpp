/*
 * Aims the held bomb while play is on and sets it off; detonation drops it at the aimed cell,
 * collapses that column, marks the bomb spent and starts an explosion at the hole's middle.
 */
#include "game/game_services.h"
#include "modes/game.h"

namespace modes {

void Game::aimBomb(float dt, int x, int y) {
    if (state != Playing) return;
    bombs.aim(surface, &bombImage, dt, x, y, board.width);
    if (!board.anyFalling() && !board.anyClearing()) board.shakeBombTarget(bombs.bombCol, bombs.bombRow);
}

void Game::detonateBomb() {
    const game::BombTarget target{bombs.bombCol, bombs.bombRow};
    board.place(target);
    services.playSound("resources\\sfx\\exp.ogg");
    board.bombCollapse(target.col);
    bombs.detonated();
    // From the middle of the hole.
    spawnExplosion(float(game::cellLeft(target.col) + game::kCellSize),
                   float(game::cellTop(target.row) + game::kCellSize));
}

}  // namespace modes
