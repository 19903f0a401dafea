// The gas apple: its fuse, its burst, its cloud and its animations, with the
// generated apple model and motions.
#include <cmath>
#include <filesystem>

#include "enemies/enemy_alerts.h"
#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "common/quiet_seed.h"
#include "enemies/types/enemy_types.h"
#include "weapon_fixture.h"

namespace weapons_test {
namespace {

using pf::Vec3;

class GasApple : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (!std::filesystem::exists(std::filesystem::path(assetDir()) / "model" / "apple001.vmd"))
      GTEST_SKIP() << "the generated apple is missing";
  }
  int chasing(Vec3 at, int fuse) {
    const int k = addEnemy(2, at);
    dv::setState(enemy(k), dv::STATE_ATTACK);
    enemy(k).hp = fuse;
    return k;
  }
  int cloudFramesDrawn() const {
    int n = 0;
    for (int32_t m : world.enemies.front().gasModels) n += modelDraws(m);
    return n;
  }
  // A frame in which the tank's weapons hit enemy k, as a shot would.
  void frameWithShotOn(int k) {
    pf::pumpMessages();
    dv::updateEnemies(world);
    dv::applyShotHit(world, k, &tank->score);
    tank->update();
    dv::drawEnemies(world);
    tank->draw();
    lastSounds = hb->soundsSincePresent();
    pf::present();
  }
  // Frames until the apple is gone: how many drew a cloud, and on which of
  // them (counted from 1) the death sound and an item came.
  struct Cloud {
    int frames = 0, soundAt = 0, itemAt = 0;
  };
  Cloud countCloud(int alreadyDrawn = 0) {
    Cloud c;
    c.frames = alreadyDrawn;
    for (int f = 0; f < 40 && world.enemies.front().active; ++f) {
      frame();
      c.frames += cloudFramesDrawn();
      if (soundStarts("sound/death.mp3") > 0) c.soundAt = c.frames;
      if (c.itemAt == 0 && itemsActive() > 0) c.itemAt = c.frames;
    }
    return c;
  }
  int itemsActive() const {
    int n = 0;
    for (const dv::Item& i : world.items) n += i.active ? 1 : 0;
    return n;
  }
};

TEST_F(GasApple, AFullFuseBurstsAfter120ChasingFramesOr180OnHard) {
  for (int mode : {dv::MODE_NORMAL, dv::MODE_HARD}) {
    SCOPED_TRACE(mode);
    game.mode = mode;
    world.enemies.clear();
    const int k = addEnemy(2, {0, 1000, 0});
    dv::spawnEnemy(enemy(k));
    placeEnemy(k, {9000, TANK_Y, 0});
    dv::setState(enemy(k), dv::STATE_ATTACK);
    int frames = 0;
    while (enemy(k).state == dv::STATE_ATTACK && frames < 400) {
      dv::updateGasApple(enemy(k));
      ++frames;
      EXPECT_NEAR(std::hypot(enemy(k).velocity.x, enemy(k).velocity.z), 30.0f, 1e-2f);
    }
    EXPECT_EQ(frames, mode == dv::MODE_HARD ? 180 : 120);
    EXPECT_EQ(tank->hp, 100);  // burst far off
  }
}

TEST_F(GasApple, TheBurstReachesStrictlyWithin500) {
  struct Case {
    const char* name;
    float above;  // the apple right above the tank: the chase does not move it
    int invulnerable;
    int hpAfter, invulnerableAfter;
  };
  const Case cases[] = {
      {"just inside", 499.9f, 0, 50, 150},
      {"at the reach", 500, 0, 100, 0},
      {"tank still protected", 460, 20, 100, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tank->hp = 100;
    tank->invulnerableTimer = c.invulnerable;
    world.enemies.clear();
    quiet_seed::seedWithoutRandomTurn(1);
    const int k = chasing(tank->position + Vec3{0, c.above, 0}, 1);
    dv::updateGasApple(enemy(k));
    EXPECT_EQ(enemy(k).state, dv::STATE_DEAD);
    EXPECT_EQ(enemy(k).hp, 0);
    EXPECT_EQ(tank->hp, c.hpAfter);
    EXPECT_EQ(tank->invulnerableTimer, c.invulnerableAfter);
    EXPECT_EQ(tank->score, 0);
  }
}

TEST_F(GasApple, ChasingWithin450BurstsAtOnce) {
  quiet_seed::seedWithoutRandomTurn(1);
  const int k = chasing({449, TANK_Y, 0}, 100);
  dv::updateGasApple(enemy(k));
  EXPECT_EQ(enemy(k).state, dv::STATE_DEAD);
  EXPECT_EQ(tank->hp, 50);
}

TEST_F(GasApple, EighteenCloudFramesAfterItsOwnBurst) {
  chasing({5000, TANK_Y, 0}, 1);
  const Cloud c = countCloud();
  EXPECT_EQ(c.frames, 18);
  // In the update that finds hp at -1: the third frame of the cloud.
  EXPECT_EQ(c.soundAt, 3);
  EXPECT_EQ(c.itemAt, 3);
  EXPECT_FALSE(world.enemies.front().active);
}

TEST_F(GasApple, EighteenCloudFramesAfterAWeaponKillAndItScores) {
  const int k = addEnemy(2, {5000, TANK_Y, 0});
  enemy(k).hp = 1;
  frameWithShotOn(k);
  EXPECT_EQ(enemy(k).state, dv::STATE_DEAD);
  EXPECT_EQ(tank->score, 200);
  const Cloud c = countCloud(cloudFramesDrawn());
  EXPECT_EQ(c.frames, 18);
  EXPECT_EQ(c.soundAt, 3);
}

TEST_F(GasApple, SeventeenCloudFramesWhenTheTankComesNear) {
  addEnemy(2, {399, TANK_Y, 0});
  const Cloud c = countCloud();
  EXPECT_EQ(c.frames, 17);
  EXPECT_EQ(c.soundAt, 2);
  EXPECT_EQ(tank->hp, 100);  // a harmless cloud
  EXPECT_EQ(tank->score, 0);
}

TEST_F(GasApple, TheAlertAnimationPlaysToItsEndBeforeTheChase) {
  const int k = addEnemy(2, {5000, 73 - 0.01f, 0});
  EXPECT_EQ(enemy(k).animIndex, 0);
  frameWithShotOn(k);
  ASSERT_EQ(enemy(k).state, dv::STATE_ALERTED);
  EXPECT_EQ(enemy(k).animIndex, 1);
  EXPECT_EQ(enemy(k).hp, 119);  // a shot takes one point from the fuse
  const int length = enemy(k).animLength;
  ASSERT_GT(length, 0);
  const Vec3 start = enemy(k).position;
  int standing = 1;  // the frame of the hit drew the first step
  while (enemy(k).state == dv::STATE_ALERTED && standing < 1000) {
    frame();
    ++standing;
    EXPECT_EQ(enemy(k).position.x, start.x);
    EXPECT_EQ(enemy(k).position.z, start.z);
  }
  // animClock grows by 30 per drawn frame; the switch comes once
  // animClock * 1000 / 30 passes the length.
  EXPECT_EQ(standing, length / 1000 + 1);
  EXPECT_EQ(enemy(k).state, dv::STATE_ATTACK);
  EXPECT_EQ(enemy(k).animIndex, 2);
  EXPECT_EQ(enemy(k).animClock, 0);
  const Vec3 before = enemy(k).position;
  frame();
  EXPECT_NEAR(std::hypot(enemy(k).position.x - before.x, enemy(k).position.z - before.z), 30.0f, 1e-2f);
}

TEST_F(GasApple, ABlastKillsAtOnceAndScores200) {
  const int k = addEnemy(2, {5000, TANK_Y, 0});
  dv::applyBlastHit(world, k, true, &tank->score);
  EXPECT_EQ(enemy(k).state, dv::STATE_DEAD);
  EXPECT_EQ(tank->score, 200);
}

}  // namespace
}  // namespace weapons_test
