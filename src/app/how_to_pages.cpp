#include "app/title_menu.h"
#include "game/game.h"
#include "platform/platform.h"

namespace dv {

bool showHowToPages(Game& game) {
  if (!pf::waitForRelease()) return false;
  for (int page : game.howToPages) {
    pf::clearScreen();
    pf::drawImage(page, 0, 0, 640, 480);
    pf::present();
    if (!pf::waitForRelease() || !pf::waitForPress()) return false;
  }
  return pf::waitForRelease();
}

}  // namespace dv
