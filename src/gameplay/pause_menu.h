// The modal pause menu of a running game: continue (続行) or abort (中止).
#pragma once

namespace dv {

struct Game;

// Opens over the last presented frame and returns when the user continues,
// aborts (game.running becomes false) or the window closes. The game clock
// stands still meanwhile. Leaves the text size at 17.
void runPauseMenu(Game& game);

// What a pause leaves behind for play, without the menu: the firing sound
// stopped (a frame that fires starts it again) and the text size of the
// HUD. A replay applies it where the recorded game paused.
void applyPauseAftermath();

}  // namespace dv
