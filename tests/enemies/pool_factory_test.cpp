// The pool layout after start-up, the starting values of each type, and what
// a reset and a spawn leave in a record, by mode.
#include <set>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_pool.h"
#include "enemy_fixture.h"
#include "weapons/weapon_prototypes.h"

namespace {

using dv::Enemy;
using pf::Vec3;

class EnemyPool : public fixtures::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Every test starts from a freshly built pool of inactive records.
    dv::buildEnemyPool(world());
  }
  std::vector<Enemy>& pool() { return world().enemies; }
};

TEST_F(EnemyPool, HoldsFortyInactiveRecordsInTypeOrder) {
  ASSERT_EQ(pool().size(), 40u);
  // Type order: 5 of type 2, 10 of type 1, 10 oranges, then 5 each of types 5, 3 and 6.
  const int expected[40] = {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4,
                            4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 3, 3, 3, 3, 3, 6, 6, 6, 6, 6};
  for (size_t i = 0; i < pool().size(); ++i) {
    const Enemy& e = pool()[i];
    EXPECT_EQ(e.type, expected[i]) << i;
    EXPECT_FALSE(e.active) << i;
    EXPECT_EQ(e.state, dv::STATE_IDLE);
    EXPECT_TRUE(e.position == (Vec3{0, 1000, 0}));
    ASSERT_EQ(e.hitSpheres.size(), 1u);
    EXPECT_EQ(e.hitSpheres[0].radius, e.radius);
    // Each record has one hit sphere of its own radius, raised by its height except for the
    // orange, which is centred.
    const Vec3 offset = e.type == 4 ? Vec3{0, 0, 0} : Vec3{0, float(e.height), 0};
    EXPECT_TRUE(e.hitSpheres[0].offset == offset) << "type " << e.type;
    // Weapons by owner: 30 missiles for type 3, 5 bombs for type 5 and 20 needle mines for type 6.
    const size_t missiles = e.type == 3 ? 30 : 0, bombs = e.type == 5 ? 5 : 0,
                 needles = e.type == 6 ? 20 : 0;
    EXPECT_EQ(e.missiles.size(), missiles);
    EXPECT_EQ(e.bombs.size(), bombs);
    EXPECT_EQ(e.needles.size(), needles);
  }
}

TEST_F(EnemyPool, StartingValuesByType) {
  struct Row {
    int type, hp, contactDamage, radius, height, alertRadius;
    bool modelHitTest, animated;
  };
  // The chaser is missing from the table because its values depend on a randomly chosen variant;
  // expectConsistentChaser checks those.
  const Row rows[] = {{2, 120, 0, 64, 73, 400, false, true}, {3, 15, 0, 58, 73, 500, true, false},
                      {4, 10000, 20, 100, 105, 500, false, false}, {5, 20, 0, 58, 73, 1000, true, false},
                      {6, 20, 0, 58, 68, 1000, true, false}};
  for (const Row& row : rows) {
    for (const Enemy& e : pool()) {
      if (e.type != row.type) continue;
      EXPECT_EQ(e.hp, row.hp) << row.type;
      EXPECT_EQ(e.contactDamage, row.contactDamage) << row.type;
      EXPECT_EQ(e.radius, row.radius) << row.type;
      EXPECT_EQ(e.height, row.height) << row.type;
      EXPECT_EQ(e.alertRadius, row.alertRadius) << row.type;
      EXPECT_EQ(e.modelHitTest, row.modelHitTest) << row.type;
      EXPECT_EQ(e.animated, row.animated) << row.type;
      // The three armed types start with an attack timer of 1.
      if (e.type == 3 || e.type == 5 || e.type == 6) { EXPECT_EQ(e.attackTimer, 1); }
    }
  }
}

// The variant decides model, score, speed and damage together.
void expectConsistentChaser(const Enemy& e) {
  // Hp is 2 for every variant. Model and score must match one of three combinations: the G model
  // with 100 and the B model with 200 both deal 1, otherwise the R model with 400 deals 3.
  EXPECT_EQ(e.hp, 2);
  if (e.model == e.variantModelG && e.scoreValue == 100) {
    EXPECT_EQ(e.contactDamage, 1);
  } else if (e.model == e.variantModelB && e.scoreValue == 200) {
    EXPECT_EQ(e.contactDamage, 1);
  } else {
    EXPECT_EQ(e.scoreValue, 400);
    EXPECT_EQ(e.model, e.variantModelR);
    EXPECT_EQ(e.contactDamage, 3);
  }
}

TEST_F(EnemyPool, SpawnValuesDependOnMode) {
  struct Case {
    int mode;
    std::set<int> chaserSpeeds;
    int appleHp;
  };
  const Case cases[] = {{dv::MODE_EASY, {12, 24}, 120},
                        {dv::MODE_NORMAL, {12, 24}, 120},
                        {dv::MODE_HARD, {14, 28}, 180},
                        {dv::MODE_VELTO, {12, 24}, 120}};
  for (const Case& c : cases) {
    game().mode = c.mode;
    std::set<int> speeds;
    // Twenty rounds over the ten chasers give enough random picks for every allowed speed to
    // appear; the collected set must match exactly.
    for (int round = 0; round < 20; ++round) {
      for (Enemy& e : pool()) {
        dv::spawnEnemy(e);
        EXPECT_TRUE(e.active);
        EXPECT_EQ(e.state, dv::STATE_IDLE);
        EXPECT_EQ(e.verticalSpeed, 0.0f);
        const Vec3 start = e.type == 4 ? Vec3{0, 0, 0} : Vec3{0, 1000, 0};
        EXPECT_TRUE(e.position == start) << "type " << e.type;
        if (e.type == 1) {
          speeds.insert(e.speed);
          expectConsistentChaser(e);
          // A chaser's spawn velocity has length 10 whatever its speed of 12, 24, 14 or 28.
          EXPECT_NEAR(pf::length(e.velocity), 10.0f, 1e-4f);
          EXPECT_EQ(e.velocity.y, 0.0f);
        }
        // Only Hard raises apple hp, from 120 to 180.
        if (e.type == 2) { EXPECT_EQ(e.hp, c.appleHp); }
        if (e.type == 3) {
          EXPECT_EQ(e.model, e.closedModel);
          EXPECT_NEAR(pf::length(e.velocity), 10.0f, 1e-4f);
        }
        if (e.type == 4) { EXPECT_EQ(e.hp, 10000); }
        if (e.type == 5 || e.type == 6) { EXPECT_TRUE(e.velocity == (Vec3{0, 0, 0})); }
      }
    }
    EXPECT_EQ(speeds, c.chaserSpeeds) << "mode " << c.mode;
  }
}

TEST_F(EnemyPool, ResetLeavesRecordsInactiveAtTheirStart) {
  game().mode = dv::MODE_HARD;
  for (Enemy& e : pool()) {
    dv::spawnEnemy(e);
    e.state = dv::STATE_DEAD;
    e.hp = -5;
    e.position = {123, -45, 6};
    for (dv::Missile& m : e.missiles) m.active = m.exploding = true;
    for (dv::Bomb& b : e.bombs) b.active = b.bursting = true;
    for (dv::NeedleMine& n : e.needles) n.active = n.landed = n.triggered = true;
  }
  // Resetting in reverse index order after a Hard spawn and scrambled fields still restores each
  // record.
  for (int i = int(pool().size()) - 1; i >= 0; --i) dv::resetEnemy(pool()[size_t(i)]);
  for (const Enemy& e : pool()) {
    EXPECT_FALSE(e.active);
    EXPECT_EQ(e.state, dv::STATE_IDLE);
    const Vec3 start = e.type == 4 ? Vec3{0, 0, 0} : Vec3{0, 1000, 0};
    EXPECT_TRUE(e.position == start);
    const int hp[7] = {0, 2, 120, 15, 10000, 20, 20};  // reset alone never gives Hard values
    EXPECT_EQ(e.hp, hp[e.type]) << "type " << e.type;
    // After reset a chaser speed is one of the non-Hard values, 12 or 24.
    if (e.type == 1) { EXPECT_TRUE(e.speed == 12 || e.speed == 24); }
    for (const dv::Missile& m : e.missiles) { EXPECT_FALSE(m.active || m.exploding); }
    for (const dv::Bomb& b : e.bombs) { EXPECT_FALSE(b.active || b.bursting); }
    for (const dv::NeedleMine& n : e.needles) { EXPECT_FALSE(n.active || n.landed || n.triggered); }
  }
}

// With the generated assets in place: oranges share one model, the other
// model-carrying types own theirs, and weapons of one owner share theirs.
class EnemyAssets : public fixtures::GameWorld {
 protected:
  void SetUp() override {
    // Without the assets the test is skipped before the directory change, so previous_ stays empty
    // and TearDown leaves the current directory alone.
    if (!std::filesystem::exists(DORVANE_RUN_DIR "/model/orange.mqo")) GTEST_SKIP() << "no assets";
    previous_ = std::filesystem::current_path();
    // The run folder becomes the current directory before the pool is built, so its relative asset
    // paths resolve.
    std::filesystem::current_path(DORVANE_RUN_DIR);
    GameWorld::SetUp();
    dv::buildEnemyPool(world());
  }
  void TearDown() override {
    GameWorld::TearDown();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

TEST_F(EnemyAssets, OrangesShareOneModelOthersOwnTheirs) {
  std::set<int> orangeModels, ownModels;
  int owners = 0;
  for (const Enemy& e : world().enemies) {
    EXPECT_NE(e.model, -1) << "type " << e.type;
    if (e.type == 4) {
      orangeModels.insert(e.model);
    } else {
      ownModels.insert(e.model);
      ++owners;
    }
    // All bombs and all missiles of one owner share the model of their first element.
    for (const dv::Bomb& b : e.bombs) { EXPECT_EQ(b.model, e.bombs[0].model); }
    for (const dv::Missile& m : e.missiles) { EXPECT_EQ(m.model, e.missiles[0].model); }
  }
  EXPECT_EQ(orangeModels.size(), 1u);
  EXPECT_EQ(*orangeModels.begin(), dv::sharedOrangeModel());
  // Every non-orange record owns a distinct model, so the set is as large as their count.
  EXPECT_EQ(int(ownModels.size()), owners);
  EXPECT_NE(dv::missileExplosionSound, -1);
  EXPECT_NE(dv::bombBurstSound, -1);
  EXPECT_NE(dv::needleTriggerSound, -1);
  // Bomber beetles turn their bombs in their own update: one model each.
  EXPECT_NE(world().enemies[25].bombs[0].model, world().enemies[26].bombs[0].model);
}

TEST_F(EnemyAssets, VeltoGrowthAppendsOrangesUpToFiveHundred) {
  int appended = 0;
  while (dv::growVeltoPool(world())) ++appended;
  // Each true return appends one orange; 460 of them take the pool from 40 to 500.
  EXPECT_EQ(appended, 460);
  ASSERT_EQ(world().enemies.size(), 500u);
  for (size_t i = 40; i < 500; ++i) {
    EXPECT_EQ(world().enemies[i].type, 4);
    EXPECT_EQ(world().enemies[i].model, dv::sharedOrangeModel());
  }
  EXPECT_FALSE(dv::lastEnemyModelMissing(world()));
}

TEST_F(EnemyPool, AMissingOrangeModelEndsTheBonusGrowthCheck) {
  // No assets in the test folder: the shared model failed to load.
  if (dv::sharedOrangeModel() != -1) GTEST_SKIP() << "orange model present";
  // Growth still appends a record when the shared model is missing, and the check on the last
  // record then reports it.
  ASSERT_TRUE(dv::growVeltoPool(world()));
  EXPECT_TRUE(dv::lastEnemyModelMissing(world()));
}

}  // namespace
