// `dorvane --replay FILE`: the real game opens with a replay in its window,
// then goes on to the title menu. Kept apart from the rest of the command
// line so that it joins whichever parser reads the other options.
#pragma once

#include "app/application.h"

namespace dv {

// Takes "--replay FILE" or "--replay=FILE" out of argv (the other arguments
// keep their order) and loads the file. False, with the reason printed, when
// the option lacks its file or the replay is refused; `opening` is then
// left empty.
bool takeReplayOption(int& argc, char** argv, Opening& opening);

}  // namespace dv
