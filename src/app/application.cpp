#include "app/application.h"

#include "app/title_menu.h"
#include "app/user_settings.h"
#include "enemies/enemy_pool.h"
#include "game/access.h"
#include "game/game.h"
#include "game/save_file.h"
#include "game/startup_trace.h"
#include "game/world.h"
#include "items/item_pool.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

void runMainLoop(Game& game) {
  while (true) {
    if (pf::pumpMessages() != 0) return;
    if (pf::keyHeld(pf::KEY_ESCAPE)) return;
    // False means the window is closing: the pump above then ends the loop.
    if (runTitleMenu(game)) return;
  }
}

int runApplication(bool windowed, const Opening& opening) {
  pf::setWindowCaption("Dorvane");
  pf::setWindowedMode(windowed);
  pf::setCursorVisible(false);
  pf::setDrawTarget(pf::DrawTarget::Back);
  if (pf::start() != 0) return -1;
  traceStartup("window");
  {
    Game game;
    buildGame(game);
    traceStartup("game");
    pf::playSound(game.titleMusic, pf::PlayMode::Loop, true);
    Player tank;
    applySettingsTo(tank);
    traceStartup("player");
    World pools;
    setAccessPoints(&game, &tank, &pools);

    // Stays on screen while the scores are read and the pools are built.
    pf::drawImage(game.titleImage, 0, 0, 640, 480);
    pf::present();
    traceStartup("title");
    readHighScores(game);
    buildItemPool(pools);   // the item pool first
    buildEnemyPool(pools);  // then the 40 enemy records

    if (!opening || opening(game)) runMainLoop(game);
    noteSettingsChanges();  // F11 in the last game, while the window still exists
    pf::shutdown();
  }  // The pools and the tank's arrays go after the platform.
  setAccessPoints(nullptr, nullptr, nullptr);
  return 0;
}

}  // namespace dv
