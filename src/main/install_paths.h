// Where the real game finds its data and keeps its save file, so that it runs
// from any folder once installed. Given the environment's values (nullptr when
// unset) rather than reading it, so every case can be tried.
#pragma once

#include <string>

namespace dv {

// A folder holds the game's data when the first picture the game shows is there.
bool holdsGameData(const std::string& folder);

// $DORVANE_DATA_DIR as given; else the installed data beside the program
// (<bin>/../share/dorvane; Debian's games: /usr/games/../share/games/dorvane)
// when it holds the data; else "" (the working directory, as in a build's
// run folder).
std::string findDataFolder(const char* dataDirVariable, const std::string& executable);

// $XDG_DATA_HOME/dorvane/savedata.dat (the variable counts only when it is an
// absolute path), else $HOME/.local/share/dorvane/savedata.dat; "" when
// neither is known.
std::string findSaveFile(const char* xdgDataHome, const char* home);

// The running program's own file (/proc/self/exe); "" when unknown.
std::string executablePath();

}  // namespace dv
