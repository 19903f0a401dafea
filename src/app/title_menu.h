// The title menu: the hub from which games start, the how-to pages open, the
// high scores show and the options change.
#pragma once

#include <cstdint>

namespace dv {

struct Game;

// State of one run of the menu loop; everything starts at 0 / false.
struct TitleMenuState {
  int32_t row = 0;         // 0 Sortie, 1 Controls, 2 High scores, 3 Options, 4 Quit
  bool listOpen = false;   // the Sortie or Options sub-list is open
  int32_t modeIndex = 0;   // highlighted mode of the Sortie list
  int32_t optionRow = 0;   // 0 view, 1 sensitivity, 2 delete, 3 confirm; 0 while closed
  int32_t upRepeat = 0;    // frames since a held Up last acted, 0..9
  int32_t downRepeat = 0;  // the same for Down
};

// Runs the menu loop. True when the user picks Quit (終了), false when the
// window is closing.
bool runTitleMenu(Game& game);

// Clears the screen, draws one frame of the menu and presents it.
void drawTitleMenu(int32_t modeIndex, int32_t row, bool listOpen, int32_t optionRow);

// Shows the ten how-to pages one after another, each until a fresh press.
// False when the window started closing meanwhile.
bool showHowToPages(Game& game);

// The cursor marker drawn left of the highlighted row and list line.
inline constexpr const char* CURSOR_MARKER = "▶";

}  // namespace dv
