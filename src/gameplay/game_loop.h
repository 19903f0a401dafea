// One whole game: reset, the frames of play in their fixed order, the end
// checks and the clean-up.
#pragma once

namespace dv {

struct Game;
class PlaySession;

// Runs one game in game.mode, from the reset to the end screen (or to an
// abort from the pause menu, or a closing window), on the player's input.
void runGame(Game& game);
// The same with the session's input and handling of the result (replays).
void runGame(Game& game, PlaySession& session);

// True while runGame's frame loop runs, so every frame presented meanwhile is
// a frame of play. Observers (the simulator's trace) read it.
bool playInProgress();

}  // namespace dv
