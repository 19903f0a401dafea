#include "gameplay/pause_menu.h"

#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr pf::Color SHADOW_COLOR = pf::rgb(0, 0, 0);
constexpr pf::Color ENTRY_COLOR = pf::rgb(222, 222, 222);
constexpr pf::Color SELECTED_COLOR = pf::rgb(250, 200, 200);
// Around the entries: the frozen game dimmed, and a plain panel with a title
// so the two words do not float over a busy scene.
constexpr pf::Color BACKDROP_COLOR = pf::rgba(0, 0, 0, 150);
constexpr pf::Color PANEL_COLOR = pf::rgb(22, 24, 32);
constexpr pf::Color FRAME_COLOR = pf::rgb(130, 130, 145);
constexpr int PANEL_X1 = 252, PANEL_Y1 = 148, PANEL_X2 = 408, PANEL_Y2 = 264;
constexpr int MARKER_X = 276;
constexpr const char* MARKER = "▶";  // as in the title menu

// Once per opening: drawn every pass it would darken the frame to black.
void drawBackdrop() { pf::drawRect(0, 0, pf::SCREEN_W, pf::SCREEN_H, BACKDROP_COLOR); }

// Every pass, opaque, so the marker of the last selection is gone.
void drawPanel() {
  pf::drawRect(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, FRAME_COLOR);
  pf::drawRect(PANEL_X1 + 1, PANEL_Y1 + 1, PANEL_X2 - 1, PANEL_Y2 - 1, PANEL_COLOR);
  const char* title = tr("ポーズ", "Paused");
  pf::drawText((PANEL_X1 + PANEL_X2 - pf::textWidth(title)) / 2, 158, title, ENTRY_COLOR);
  pf::drawRect(PANEL_X1 + 12, 187, PANEL_X2 - 12, 188, FRAME_COLOR);
}

void drawPauseEntries(int selection) {
  const char* CONTINUE_TEXT = tr("続行", "Continue");
  const char* ABORT_TEXT = tr("中止", "Abort");
  drawPanel();
  pf::drawText(301, 201, CONTINUE_TEXT, SHADOW_COLOR);
  pf::drawText(302, 232, ABORT_TEXT, SHADOW_COLOR);
  pf::drawText(302, 202, CONTINUE_TEXT, SHADOW_COLOR);
  pf::drawText(300, 200, CONTINUE_TEXT, ENTRY_COLOR);
  pf::drawText(300, 230, ABORT_TEXT, ENTRY_COLOR);
  if (selection == 0)
    pf::drawText(300, 200, CONTINUE_TEXT, SELECTED_COLOR);
  else
    pf::drawText(300, 230, ABORT_TEXT, SELECTED_COLOR);
  // The selection by shape as well as by colour.
  pf::drawText(MARKER_X, 200 + 30 * selection, MARKER, SELECTED_COLOR);
}

}  // namespace

void applyPauseAftermath() {
  const Player& p = player();
  if (pf::soundPlaying(p.shootSound)) pf::stopSound(p.shootSound);
  pf::setTextSize(17);
}

void runPauseMenu(Game& game) {
  pf::setPadLayout(pf::PadLayout::Menus);
  pf::setCursorVisible(true);
  // The key that opened the menu must not act in it.
  pf::waitForRelease();
  // Drawn straight over the last presented frame; nothing is presented.
  pf::setDrawTarget(pf::DrawTarget::Front);
  const Player& p = player();
  if (pf::soundPlaying(p.shootSound)) pf::stopSound(p.shootSound);
  pf::setTextSize(20);
  drawBackdrop();

  int selection = 0;
  while (!pf::isClosing()) {
    drawPauseEntries(selection);
    if (pf::keyHeld(pf::KEY_UP)) selection = 0;
    if (pf::keyHeld(pf::KEY_DOWN)) selection = 1;
    if (pf::keyHeld(pf::KEY_ESCAPE)) break;
    if (pf::keyHeld(pf::KEY_RETURN)) {
      if (selection == 1) game.running = false;
      break;
    }
    if (pf::pumpMessages() != 0) break;
    // Nothing paces this loop: yield a millisecond per pass instead of
    // spinning. The game clock is not touched.
    pf::sleepMs(1);
  }

  pf::setTextSize(17);
  pf::waitForRelease();
  pf::setCursorVisible(false);
  pf::setMousePosition(320, 240);
  pf::setDrawTarget(pf::DrawTarget::Back);
  // Leaving the window while paused must not pause again at once.
  pf::takeFocusLoss();
  pf::setPadLayout(pf::PadLayout::Play);
}

}  // namespace dv
