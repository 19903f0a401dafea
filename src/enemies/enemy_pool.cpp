/*
 * Fills World::enemies at start-up from a fixed table of type blocks, each record built inactive
 * at one shared point, and later appends oranges one call at a time up to a cap.
 */
#include "enemies/enemy_pool.h"

#include "enemies/enemy_factory.h"
#include "weapons/weapon_prototypes.h"

namespace dv {

namespace {

struct PoolBlock {
  int type;
  int count;
};
constexpr PoolBlock POOL_LAYOUT[] = {{2, 5}, {1, 10}, {4, 10}, {5, 5}, {3, 5}, {6, 5}};
const pf::Vec3 BUILD_POINT{0, 1000, 0};

constexpr int layoutSize() {
  int n = 0;
  for (const PoolBlock& block : POOL_LAYOUT) n += block.count;
  return n;
}
// Keeps the table in step with the declared size: 5+10+10+5+5+5 = 40.
static_assert(layoutSize() == STARTUP_POOL_SIZE);

}  // namespace

void buildEnemyPool(World& world) {
  markOrangeModelUnloaded();
  forgetWeaponPrototypes();
  // With capacity 500 reserved, the appends of growVeltoPool, which stop at 500 records, never
  // reallocate.
  world.enemies.reserve(VELTO_POOL_LIMIT);
  for (const PoolBlock& block : POOL_LAYOUT)
    for (int i = 0; i < block.count; ++i) world.enemies.push_back(makeEnemy(block.type, BUILD_POINT));
}

bool growVeltoPool(World& world) {
  if (world.enemies.size() >= size_t(VELTO_POOL_LIMIT)) return false;
  world.enemies.push_back(makeEnemy(4, BUILD_POINT));
  return true;
}

bool lastEnemyModelMissing(const World& world) {
  return !world.enemies.empty() && world.enemies.back().model == -1;
}

}  // namespace dv
