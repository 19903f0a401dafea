// The application from start-up to exit, over whichever platform backend
// the program installed.
#pragma once

namespace dv {

struct Game;

// Starts the platform, builds Game, Player and World (owned here for the
// whole run and reached elsewhere through app/access.h), shows the title
// picture, reads the high scores, builds the pools and runs the main loop
// until Quit or a closing window. Returns -1 when the platform cannot start,
// 0 otherwise. The working directory holds model/, image/, sound/ and the
// save file.
int runApplication();

// Until the window closes, Escape is held at the top of a pass, or the user
// picks Quit in the title menu.
void runMainLoop(Game& game);

}  // namespace dv
