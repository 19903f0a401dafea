// The two walks over the pool: hit spheres, the fall-out height, and the
// order in which items and enemies are drawn.
#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "enemy_fixture.h"
#include "items/item_pool.h"
#include "platform/headless/headless_backend.h"

namespace {

using dv::Enemy;
using pf::Vec3;

class EnemyPass : public fixtures::GameWorld {
 protected:
  int add(int type, Vec3 position, bool active = true) {
    Enemy e = dv::makeEnemy(type, position);
    e.active = active;
    world().enemies.push_back(std::move(e));
    return int(world().enemies.size()) - 1;
  }
  Enemy& at(int k) { return world().enemies[size_t(k)]; }
};

TEST_F(EnemyPass, RecordsBelowMinus1800AreSwitchedOff) {
  player().position = {100000, 0, 0};
  // Records of a type without an update of its own: only the pass acts.
  const int edge = add(99, {0, -1800.0f, 0});
  const int below = add(99, {0, -1800.01f, 0});
  dv::updateEnemies(world());
  EXPECT_TRUE(at(edge).active);
  EXPECT_FALSE(at(below).active);
}

TEST_F(EnemyPass, HitSpheresFollowActiveAndInactiveRecords) {
  player().position = {100000, 0, 0};
  const int tank = add(3, {10, 20, 30}, false);
  const int orange = add(4, {0, 1000, 0});
  at(tank).position = {-500, 7, 40};
  dv::updateEnemies(world());
  EXPECT_TRUE(at(tank).hitSpheres[0].center == (Vec3{-500, 7 + 73, 40}));
  // The orange's first update lifted it; its sphere sits on its centre.
  EXPECT_TRUE(at(orange).hitSpheres[0].center == at(orange).position);
}

TEST_F(EnemyPass, DrawsItemsFirstThenEnemiesFromTheLastRecord) {
  fixtures::StageBuilder shape;
  shape.floor(0, 50);
  const std::string file = shape.write("draw_order_shape");
  dv::Item item;
  item.active = true;
  item.lifeTimer = 1500;
  item.model = pf::loadModel(file.c_str());
  world().items.push_back(item);
  std::vector<int> enemyModels;
  for (int type : {1, 4, 3, 5}) {
    const int k = add(type, {float(100 * type), 500, 0});
    at(k).model = pf::loadModel(file.c_str());
    enemyModels.push_back(at(k).model);
  }
  add(6, {0, 500, 0}, false);  // inactive: not drawn
  dv::drawEnemies(world());
  std::vector<int> drawn;
  std::vector<Vec3> places;
  for (const pf::DrawRecord& r : headless_->frame())
    if (r.kind == pf::DrawRecord::Kind::Model) {
      drawn.push_back(r.handle);
      places.push_back(r.a);
    }
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], item.model);
  EXPECT_EQ(drawn[1], enemyModels[3]);
  EXPECT_EQ(drawn[2], enemyModels[2]);
  EXPECT_EQ(drawn[3], enemyModels[1]);
  EXPECT_EQ(drawn[4], enemyModels[0]);
  // Lowered by height, except the orange.
  EXPECT_EQ(places[4].y, 500.0f - 50.0f);  // chaser
  EXPECT_EQ(places[3].y, 500.0f);          // orange
  EXPECT_EQ(places[2].y, 500.0f - 73.0f);  // missile tank
}

}  // namespace
