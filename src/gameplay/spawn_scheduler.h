// Once per frame of play: advances the game clock and brings inactive enemy
// records of the pool to life.
#pragma once

namespace dv {

struct Game;

// Called exactly once per frame of play, after the pause check and before
// the enemy pass. Every call adds 1 to game.frameClock.
void scheduleSpawns(Game& game);

}  // namespace dv
