#include "gameplay/end_screen.h"

#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "game/save_file.h"
#include "gameplay/play_session.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {
constexpr pf::Color SCORE_COLOR = pf::rgb(100, 100, 100);
}

void showEndScreen(Game& game, bool cleared) {
  LivePlay live;
  showEndScreen(game, cleared, live);
}

void showEndScreen(Game& game, bool cleared, PlaySession& session) {
  const int32_t score = player().score;
  pf::setPadLayout(pf::PadLayout::Menus);
  pf::setCursorVisible(true);
  // Drawn straight onto the visible screen; never presented.
  pf::setDrawTarget(pf::DrawTarget::Front);
  const int music = cleared ? game.clearMusic : game.gameOverMusic;
  pf::playSound(music, pf::PlayMode::Loop, true);
  pf::drawImage(cleared ? trImage(game.gameClearImage, game.gameClearImageEnglish)
                        : trImage(game.gameOverImage, game.gameOverImageEnglish),
                0, 0, 640, 480);
  pf::drawTextF(290, 192, SCORE_COLOR, "%d", score);
  if (session.keepsScore()) session.scoreRecorded(recordHighScore(score, game.mode));

  // A key pressed at the moment of the end cannot dismiss the screen at once.
  pf::sleepMs(3000);
  if (session.keepsScore()) {
    pf::waitForKey();
    // Only Enter or Escape dismisses; any other key restarts the wait. A
    // closing window ends the wait too.
    while (!pf::keyHeld(pf::KEY_ESCAPE) && !pf::isClosing()) {
      if (pf::keyHeld(pf::KEY_RETURN)) break;
      pf::waitForKey();
      if (pf::keyHeld(pf::KEY_ESCAPE)) break;
    }
  }

  pf::setDrawTarget(pf::DrawTarget::Back);
  pf::stopSound(music);
  pf::sleepMs(100);
}

}  // namespace dv
