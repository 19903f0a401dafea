#include "gameplay/game_loop.h"

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "gameplay/body_contact.h"
#include "gameplay/end_screen.h"
#include "gameplay/hud.h"
#include "gameplay/pause_menu.h"
#include "gameplay/play_session.h"
#include "gameplay/spawn_scheduler.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

bool gPlayInProgress = false;

// Marks the frame loop for observers, however it is left, and gives a game
// controller its play meaning meanwhile.
struct PlayScope {
  PlayScope() {
    gPlayInProgress = true;
    pf::setPadLayout(pf::PadLayout::Play);
  }
  ~PlayScope() {
    gPlayInProgress = false;
    pf::setPadLayout(pf::PadLayout::Menus);
  }
};

constexpr int32_t VELTO_POOL_LIMIT = 500;

void stopIfPlaying(int sound) {
  if (pf::soundPlaying(sound)) pf::stopSound(sound);
}

void startGame(Game& g, Player& p, World& w) {
  p.resetForGame();
  for (size_t i = w.enemies.size(); i-- > 0;) {
    resetEnemy(w.enemies[i]);
  }
  for (size_t i = w.items.size(); i-- > 0;) w.items[i].active = false;
  g.running = true;
  g.frameClock = 0;
  // Resumed, not rewound: each game continues the music where the last stopped.
  pf::playSound(g.gameMusic, pf::PlayMode::Loop, false);
  if (g.mode == MODE_EASY) p.hp = 200;
  pf::setDrawTarget(pf::DrawTarget::Back);
  pf::setCursorVisible(false);
  pf::setMousePosition(320, 240);
  pf::takeFocusLoss();  // one lost in the menus is no reason to pause
}

// The bonus mode's additions at the top of a frame.
void veltoFrameStart(Game& g, Player& p, World& w) {
  p.score += 1;
  if (int32_t(w.enemies.size()) < VELTO_POOL_LIMIT) {
    w.enemies.push_back(makeEnemy(4, {0, 1000, 0}));
  }
  // A record whose model failed to load ends the game quietly.
  if (!w.enemies.empty() && w.enemies.back().model == -1) g.running = false;
}

void drawScene(const Game& g, Player& p, PlaySession& session) {
  pf::clearScreen();
  pf::setLightPosition(p.position + pf::Vec3{0, 1000, 0} - 5000.0f * p.aimDir);
  pf::drawModel(g.stageModel);
  if (g.frameClock < GAME_LENGTH_FRAMES) pf::drawModel(g.orangeBoxModel);
  drawEnemies(world());  // items first, then enemies
  p.draw();
  drawHud();
  session.overlay();
}

void endChecks(Game& g, Player& p, PlaySession& session) {
  if (g.frameClock == GAME_LENGTH_FRAMES) {
    pf::stopSound(g.gameMusic);
    stopIfPlaying(p.shootSound);
    stopIfPlaying(p.wheelSound);
    g.running = false;
    showEndScreen(g, true, session);
  }
  // Independent of the check above: a tank destroyed on the last frame gets
  // the game-over screen after the clear screen.
  if (p.hp <= 0) {
    pf::playSound(g.deathSound, pf::PlayMode::Once, true);
    stopIfPlaying(g.gameMusic);
    stopIfPlaying(p.shootSound);
    stopIfPlaying(p.wheelSound);
    g.running = false;
    showEndScreen(g, false, session);
  }
}

void frameLoop(Game& g, Player& p, World& w, PlaySession& session) {
  PlayScope scope;
  while (g.running) {
    if (!session.frameAhead()) break;
    if (g.mode == MODE_VELTO) veltoFrameStart(g, p, w);
    if (pf::pumpMessages() != 0) break;
    if (!session.takeInput(g)) break;
    scheduleSpawns(g);
    updateEnemies(w);  // every enemy, then every item
    applyBodyContacts();
    p.update();  // moves the tank by contactPush among the rest
    drawScene(g, p, session);
    pf::present();
    session.presented(p);
    if (pf::pumpMessages() != 0) break;
    endChecks(g, p, session);
    if (pf::pumpMessages() != 0) break;
  }
}

}  // namespace

bool LivePlay::takeInput(Game& g) {
  // Another window taking the focus pauses, as P would: the chasers must
  // not get the tank while the player looks elsewhere.
  paused_ = pf::keyHeld(pf::KEY_P) || pf::keyHeld(pf::KEY_ESCAPE) || pf::takeFocusLoss();
  if (paused_) runPauseMenu(g);
  return true;
}

bool playInProgress() { return gPlayInProgress; }

void runGame(Game& g) {
  LivePlay live;
  runGame(g, live);
}

void runGame(Game& g, PlaySession& session) {
  Player& p = player();
  World& w = world();
  session.starting(g);
  startGame(g, p, w);
  if (!pf::isClosing()) frameLoop(g, p, w, session);
  stopIfPlaying(g.gameMusic);
  stopIfPlaying(p.shootSound);
  stopIfPlaying(p.wheelSound);
}

}  // namespace dv
