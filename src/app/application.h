// The application from start-up to exit, over whichever platform backend
// the program installed.
#pragma once

#include <functional>

namespace dv {

struct Game;

// What runs once the application is built, before the title menu (a replay
// given on the command line). The title menu follows when it returns true;
// false ends the program.
using Opening = std::function<bool(Game&)>;

// Starts the platform, builds Game, Player and World (owned here for the
// whole run and reached elsewhere through app/access.h), shows the title
// picture, reads the high scores, builds the pools, runs `opening` if given
// and then the main loop until Quit or a closing window, in a window or on
// the whole screen. Returns -1 when the platform cannot start, 0 otherwise.
// The files are found where the program pointed the platform's data folder
// and the save file (the working directory unless it did).
int runApplication(bool windowed = true, const Opening& opening = {});

// Until the window closes, Escape is held at the top of a pass, or the user
// picks Quit in the title menu.
void runMainLoop(Game& game);

}  // namespace dv
