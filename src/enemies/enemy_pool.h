// The enemy pool of the World: 40 records built at start-up, and the bonus
// mode's growth by one orange per frame.
#pragma once

#include "game/world.h"

namespace dv {

constexpr int VELTO_POOL_LIMIT = 500;
constexpr int STARTUP_POOL_SIZE = 40;

// Start-up fill, after the item pool: 5 gas apples, 10 chasers, 10 oranges,
// 5 bomber beetles, 5 missile tanks, 5 mine-layers, all inactive at
// (0, 1000, 0): indices 0-4, 5-14, 15-24, 25-29, 30-34, 35-39.
void buildEnemyPool(World& world);

// Bonus mode, once per frame: while the pool holds fewer than 500 records,
// appends an inactive orange at (0, 1000, 0). True when a record was added.
bool growVeltoPool(World& world);

// Bonus mode end check: the last record's model failed to load.
bool lastEnemyModelMissing(const World& world);

}  // namespace dv
