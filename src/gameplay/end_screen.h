// The clear and game-over screens that close a game.
#pragma once

namespace dv {

struct Game;

// Shows the picture and the final score on the visible screen, plays the
// screen's music, records the score in the save file and waits for a fresh
// Enter or Escape (a key held through the first 3 s does not count).
// `cleared`: true when the time ran out, false when the tank was destroyed.
void showEndScreen(Game& game, bool cleared);

}  // namespace dv
