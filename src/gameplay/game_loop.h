// One whole game: reset, the frames of play in their fixed order, the end
// checks and the clean-up.
#pragma once

namespace dv {

struct Game;

// Runs one game in game.mode, from the reset to the end screen (or to an
// abort from the pause menu, or a closing window).
void runGame(Game& game);

// True while runGame's frame loop runs, so every frame presented meanwhile is
// a frame of play. Observers (the simulator's trace) read it.
bool playInProgress();

}  // namespace dv
