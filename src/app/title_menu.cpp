/*
 * Drives the title menu loop: each frame it pumps messages, restarts the title music when it has
 * stopped, offers the settings screen, turns held keys into an Outcome and draws a frame. All
 * cursor state lives in one TitleMenuState. Up and Down move within an open Sortie or Options
 * sub-list and between rows otherwise. Enter, Right, Left and Y open the lists, start a game, show
 * the how-to pages, set the view and mouse sensitivity on the player directly, or delete the high
 * scores. An Outcome of Closing makes the loop return false.
 */
#include "app/title_menu.h"

#include "app/settings_screen.h"
#include "app/user_settings.h"
#include "game/access.h"
#include "game/game.h"
#include "game/save_file.h"
#include "gameplay/game_loop.h"
#include "platform/platform.h"
#include "player/player.h"
#include "replay/replay_sessions.h"

namespace dv {

namespace {

enum class Outcome { Stay, Quit, Closing };

enum Row : int32_t { ROW_SORTIE = 0, ROW_CONTROLS, ROW_SCORES, ROW_OPTIONS, ROW_QUIT };
enum OptionLine : int32_t { OPT_VIEW = 0, OPT_SENSITIVITY, OPT_DELETE, OPT_CONFIRM };

// One press changes the sensitivity by one step: the single-precision 0.01,
// added in double precision and stored back as a float.
void stepSensitivity(Player& p, int sign) {
  p.mouseSensitivity = float(double(p.mouseSensitivity) + sign * double(0.01f));
}

Outcome waitRelease() { return pf::waitForRelease() ? Outcome::Stay : Outcome::Closing; }

// Enter is let go first, so the same press cannot act again next frame or in the game or pages it
// opens.
Outcome onEnter(Game& game, TitleMenuState& s) {
  if (!pf::waitForRelease()) return Outcome::Closing;
  switch (s.row) {
    // The first Enter opens the mode list. The second stops the title music and starts a game in
    // the highlighted mode, then reloads the high scores and closes the list with the first mode
    // highlighted.
    case ROW_SORTIE:
      if (!s.listOpen) {
        s.listOpen = true;
        break;
      }
      if (pf::soundPlaying(game.titleMusic)) pf::stopSound(game.titleMusic);
      game.mode = s.modeIndex;
      playRecordedGame(game);
      readHighScores(game);
      s.listOpen = false;
      s.modeIndex = 0;
      break;
    case ROW_CONTROLS:
      if (!showHowToPages(game)) return Outcome::Closing;
      break;
    case ROW_SCORES:
      break;
    case ROW_OPTIONS:
      if (!s.listOpen) {
        s.listOpen = true;
        return waitRelease();
      }
      // Enter on the delete line asks for confirmation instead of closing; on any other line it
      // closes the list and parks the line at 0, the value kept while closed.
      if (s.optionRow == OPT_DELETE) {
        s.optionRow = OPT_CONFIRM;
      } else {
        s.listOpen = false;
        s.optionRow = OPT_VIEW;
      }
      break;
    case ROW_QUIT:
      return Outcome::Quit;
  }
  return Outcome::Stay;
}

void moveUp(TitleMenuState& s) {
  if (s.listOpen) {
    if (s.row == ROW_SORTIE && s.modeIndex > 0) s.modeIndex -= 1;
    if (s.row == ROW_OPTIONS && s.optionRow > 0) s.optionRow -= 1;
  } else if (s.row > 0) {
    s.row -= 1;
  }
}

// Down never reaches the confirmation line; only Enter on line 2 does.
void moveDown(TitleMenuState& s) {
  if (s.listOpen) {
    // The mode index stays within 0..3, the four modes of the Sortie list.
    if (s.row == ROW_SORTIE && s.modeIndex < 3) s.modeIndex += 1;
    if (s.row == ROW_OPTIONS && s.optionRow < OPT_DELETE) s.optionRow += 1;
  } else if (s.row < ROW_QUIT) {
    s.row += 1;
  }
}

// A held arrow acts on its first frame, then every 10 frames.
void repeatKey(int key, int32_t& counter, TitleMenuState& s, void (*move)(TitleMenuState&)) {
  if (!pf::keyHeld(key)) {
    counter = 0;
    return;
  }
  // Acts when the counter is 0, then counts to 10 and wraps, so a held key acts on frames 0, 10,
  // 20 and so on.
  if (counter == 0) move(s);
  counter += 1;
  if (counter == 10) counter = 0;
}

Outcome onRight(Game& game, TitleMenuState& s) {
  Player& p = player();
  // Right on Controls opens the how-to pages, as Enter does.
  if (s.row == ROW_CONTROLS) return showHowToPages(game) ? Outcome::Stay : Outcome::Closing;
  if (s.row == ROW_SORTIE) s.listOpen = true;
  if (s.row != ROW_OPTIONS) return Outcome::Stay;
  if (!s.listOpen) {
    s.listOpen = true;
    return waitRelease();
  }
  // The view line sets a value rather than toggling, so holding Right needs no wait for release.
  if (s.optionRow == OPT_VIEW) p.viewMode = -1;
  if (s.optionRow == OPT_SENSITIVITY) {
    stepSensitivity(p, +1);
    // Waits for release so one press moves exactly one step rather than one per frame.
    return waitRelease();
  }
  return Outcome::Stay;
}

// On the Options row Left acts whether the list is open or not; closed, the
// line is 0, so Left selects the third-person view.
Outcome onLeft(TitleMenuState& s) {
  Player& p = player();
  if (s.row == ROW_SORTIE) s.listOpen = false;
  if (s.row != ROW_OPTIONS) return Outcome::Stay;
  if (s.optionRow == OPT_VIEW) p.viewMode = 1;
  if (s.optionRow == OPT_SENSITIVITY) {
    stepSensitivity(p, -1);
    return waitRelease();
  }
  return Outcome::Stay;
}

void confirmDeletion(Game& game, TitleMenuState& s) {
  s.listOpen = false;
  // Closing the list returns the line to 0 as the closed state expects, before the high scores are
  // reset.
  s.optionRow = OPT_VIEW;
  pf::playSound(game.quietDeathSound, pf::PlayMode::Once, true);
  resetHighScores(game);
}

Outcome handleKeys(Game& game, TitleMenuState& s) {
  Outcome out = Outcome::Stay;
  // Enter is handled first, and any result other than Stay ends the frame before the arrows are
  // read.
  if (pf::keyHeld(pf::KEY_RETURN)) out = onEnter(game, s);
  if (out != Outcome::Stay) return out;
  repeatKey(pf::KEY_UP, s.upRepeat, s, moveUp);
  repeatKey(pf::KEY_DOWN, s.downRepeat, s, moveDown);
  if (pf::keyHeld(pf::KEY_RIGHT)) out = onRight(game, s);
  if (out != Outcome::Stay) return out;
  if (pf::keyHeld(pf::KEY_LEFT)) out = onLeft(s);
  if (out != Outcome::Stay) return out;
  // Y deletes only while the confirmation line is showing, which only Enter on the delete line
  // reaches.
  if (pf::keyHeld(pf::KEY_Y) && s.row == ROW_OPTIONS && s.optionRow == OPT_CONFIRM) confirmDeletion(game, s);
  return Outcome::Stay;
}

}  // namespace

bool runTitleMenu(Game& game) {
  // A window that is already closing never shows the menu.
  if (pf::isClosing()) return false;
  TitleMenuState s;
  while (true) {
    if (pf::pumpMessages() != 0) return false;
    // Restarts the music after every game.
    if (!pf::soundPlaying(game.titleMusic)) pf::playSound(game.titleMusic, pf::PlayMode::Loop, true);
    // F2 or Tab runs the settings screen in place only when settingsInUse() holds; its false
    // result means the window is closing.
    if (settingsInUse()) {
      noteSettingsChanges();
      if ((pf::keyHeld(pf::KEY_F2) || pf::keyHeld(pf::KEY_TAB)) && !runSettingsScreen(game)) return false;
    }
    const Outcome out = handleKeys(game, s);
    if (out == Outcome::Quit) return true;
    if (out == Outcome::Closing) return false;
    drawTitleMenu(s.modeIndex, s.row, s.listOpen, s.optionRow);
    // Messages are pumped again after drawing, so a close request made during the frame ends the
    // loop before more keys are read.
    if (pf::pumpMessages() != 0) return false;
  }
}

}  // namespace dv
