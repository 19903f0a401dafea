// Frame cost of the enemy side of a bonus-mode game over the headless
// backend: while the pool grows by one orange per frame (460 frames) and
// after it, with the generated stage and models when they exist. Also the
// cost of one construction and of the start-up pool build. Prints figures;
// asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "enemies/enemy_pool.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "gameplay/body_contact.h"
#include "gameplay/spawn_scheduler.h"
#include "items/item_pool.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "player/player.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf("%-34s frames %5zu  mean %8.3f ms  median %8.3f ms  p95 %8.3f ms  max %8.3f ms\n", what,
              ms.size(), sum / double(ms.size()), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
}

struct FrameTimes {
  std::vector<double> total, update, draw;
  void report(const char* what) const {
    ::report(what, total);
    ::report("  of which enemy update pass", update);
    ::report("  of which draw pass", draw);
  }
};

// One frame of the enemy side, in the game loop's order.
void enemyFrame(dv::Game& game, dv::World& world, FrameTimes& times) {
  const Clock::time_point start = Clock::now();
  if (game.mode == dv::MODE_VELTO) dv::growVeltoPool(world);
  dv::scheduleSpawns(game);
  Clock::time_point t = Clock::now();
  dv::updateEnemies(world);
  times.update.push_back(msSince(t));
  dv::applyBodyContacts();
  t = Clock::now();
  dv::drawEnemies(world);
  times.draw.push_back(msSince(t));
  pf::present();
  times.total.push_back(msSince(start));
}

}  // namespace

int main() {
  const bool assets = std::filesystem::exists(DORVANE_RUN_DIR "/model/table_BIG.mqo");
  if (assets) std::filesystem::current_path(DORVANE_RUN_DIR);
  std::printf("assets: %s\n", assets ? DORVANE_RUN_DIR : "none (empty stage, no models)");

  pf::installHeadless();
  if (pf::start() != 0) return 1;
  pf::seedRandom(1);
  auto game = std::make_unique<dv::Game>();
  auto tank = std::make_unique<dv::Player>();
  auto world = std::make_unique<dv::World>();
  dv::setAccessPoints(game.get(), tank.get(), world.get());
  game->stageModel = pf::loadModel("model/table_BIG.mqo");
  pf::setupCollision(game->stageModel, 0, 64, 2, 64);

  Clock::time_point t = Clock::now();
  dv::buildItemPool(*world);
  std::printf("%-34s %8.3f ms\n", "item pool build (459 records)", msSince(t));
  t = Clock::now();
  dv::buildEnemyPool(*world);
  std::printf("%-34s %8.3f ms\n", "enemy pool build (40 records)", msSince(t));
  t = Clock::now();
  for (int i = 0; i < 100; ++i) dv::Enemy e = dv::makeEnemy(4, {0, 1000, 0});
  std::printf("%-34s %8.3f us\n", "one orange construction", msSince(t) * 1000.0 / 100.0);

  // The draw pass refreshes the collision data of every model-tested enemy
  // it draws (chasers, missile tanks, beetles) once per frame.
  for (int k : {5, 30, 25}) {
    const dv::Enemy& e = world->enemies[size_t(k)];
    t = Clock::now();
    for (int i = 0; i < 100; ++i) pf::refreshCollision(e.model, 0);
    std::printf("refreshCollision, type %d model      %8.3f ms\n", e.type, msSince(t) / 100.0);
  }

  game->mode = dv::MODE_VELTO;
  tank->resetForGame();
  for (int i = int(world->enemies.size()) - 1; i >= 0; --i) dv::resetEnemy(world->enemies[size_t(i)]);
  FrameTimes growth, after;
  for (int frame = 0; frame < 1460; ++frame) {
    tank->invulnerableTimer = 1;  // the idle tank survives the whole run
    enemyFrame(*game, *world, frame < 460 ? growth : after);
  }
  int active = 0;
  for (const dv::Enemy& e : world->enemies) active += e.active ? 1 : 0;
  growth.report("bonus mode, pool growing");
  after.report("bonus mode, pool at 500");
  std::printf("pool %zu records, %d active at the end\n", world->enemies.size(), active);

  game->mode = dv::MODE_HARD;
  game->frameClock = 14400;
  for (int i = int(world->enemies.size()) - 1; i >= 0; --i) dv::resetEnemy(world->enemies[size_t(i)]);
  FrameTimes hard;
  for (int frame = 0; frame < 1000; ++frame) {
    tank->invulnerableTimer = 1;
    enemyFrame(*game, *world, hard);
  }
  hard.report("hard mode, late phase");

  world.reset();
  pf::shutdown();
  return 0;
}
