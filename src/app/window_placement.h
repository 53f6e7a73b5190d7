#pragma once

#include <chrono>

namespace app {

// Where the player put the window and the size it was dragged to are stored once the move or
// resize is over: a drag sends a stream of moves and sizes, and every write waits for the disk
// (twice, for the file and its folder). A thread of its own writes them, so no frame waits.

// On the game's thread, after a move (theSettings holds the new position) or a resize
// (shell.windowedSize holds the new size).
void windowMoved();
void windowResized();

// Writes what is still waiting, at once, and ends the writing thread (the end of a run).
void storeWindowPlacementNow();

// How long the window must stay still before its place is written (tests change it).
inline constexpr std::chrono::milliseconds kPlacementSettleTime{400};
void setPlacementSettleTime(std::chrono::milliseconds settle);

}  // namespace app
