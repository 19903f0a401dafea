// The modal pause menu of a running game: continue (続行) or abort (中止).
#pragma once

namespace dv {

struct Game;

// Opens over the last presented frame and returns when the user continues,
// aborts (game.running becomes false) or the window closes. The game clock
// stands still meanwhile. Leaves the text size at 17.
void runPauseMenu(Game& game);

}  // namespace dv
