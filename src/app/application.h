// The application from start-up to exit, over whichever platform backend
// the program installed.
#pragma once

namespace dv {

struct Game;

// Starts the platform, builds Game, Player and World (owned here for the
// whole run and reached elsewhere through app/access.h), shows the title
// picture, reads the high scores, builds the pools and runs the main loop
// until Quit or a closing window, in a window or on the whole screen.
// Returns -1 when the platform cannot start, 0 otherwise. The files are
// found where the program pointed the platform's data folder and the save
// file (the working directory unless it did).
int runApplication(bool windowed = true);

// Until the window closes, Escape is held at the top of a pass, or the user
// picks Quit in the title menu.
void runMainLoop(Game& game);

}  // namespace dv
