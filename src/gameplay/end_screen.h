// The clear and game-over screens that close a game.
#pragma once

namespace dv {

struct Game;
class PlaySession;

// Shows the picture and the final score on the visible screen, plays the
// screen's music, records the score in the save file and waits for a fresh
// Enter or Escape (a key held through the first 3 s does not count).
// `cleared`: true when the time ran out, false when the tank was destroyed.
void showEndScreen(Game& game, bool cleared);
// The same for a session: one that keeps no score (a replay) shows the
// screen for its 3 s only.
void showEndScreen(Game& game, bool cleared, PlaySession& session);

}  // namespace dv
