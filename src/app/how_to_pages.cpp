/*
 * Shows each how-to page full screen, one press per page, and returns false as soon as any wait
 * fails.
 */
#include "app/title_menu.h"
#include "game/game.h"
#include "game/language.h"
#include "platform/platform.h"

namespace dv {

bool showHowToPages(Game& game) {
  if (!pf::waitForRelease()) return false;
  for (size_t i = 0; i < game.howToPages.size(); ++i) {
    pf::clearScreen();
    pf::drawImage(trImage(game.howToPages[i], game.howToPagesEnglish[i]), 0, 0, 640, 480);
    pf::present();
    // Waiting for release before the press means a key held down turns only one page.
    if (!pf::waitForRelease() || !pf::waitForPress()) return false;
  }
  return pf::waitForRelease();
}

}  // namespace dv
