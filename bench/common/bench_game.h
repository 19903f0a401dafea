// The game's records as the application sets them up (the game, the tank,
// the pools and the access points to them), for benchmarks that play whole
// games on the real backend. Shut the platform down before it goes.
#pragma once

#include "enemies/enemy_pool.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "items/item_pool.h"
#include "player/player.h"

namespace dvbench {

struct BenchGame {
  BenchGame() {
    dv::buildGame(game);
    dv::setAccessPoints(&game, &tank, &pools);
    dv::buildItemPool(pools);
    dv::buildEnemyPool(pools);
  }
  ~BenchGame() { dv::setAccessPoints(nullptr, nullptr, nullptr); }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  dv::Game game;
  dv::Player tank;
  dv::World pools;
};

}  // namespace dvbench
