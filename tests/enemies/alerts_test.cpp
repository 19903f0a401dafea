// Alerts, the alarm of a hit enemy, the shot and blast reactions, the common
// death and the distance-scaled sound.
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_factory.h"
#include "enemies/enemy_pass.h"
#include "enemies/types/enemy_types.h"
#include "enemy_fixture.h"

namespace {

using dv::Enemy;
using pf::Vec3;

class EnemyAlerts : public fixtures::GameWorld {
 protected:
  // Appends an active record of `type` at `position` and returns its index.
  int add(int type, Vec3 position, int state = dv::STATE_IDLE) {
    Enemy e = dv::makeEnemy(type, position);
    e.active = true;
    e.state = state;
    world().enemies.push_back(std::move(e));
    return int(world().enemies.size()) - 1;
  }
  Enemy& at(int k) { return world().enemies[size_t(k)]; }
};

TEST_F(EnemyAlerts, ProximityAlertsOnlyIdleEnemiesStrictlyWithinReach) {
  player().position = {0, 0, 0};
  const int inside = add(3, {499, 0, 0});
  const int edge = add(3, {500, 0, 0});
  const int busy = add(3, {10, 0, 0}, dv::STATE_ATTACK);
  const int off = add(3, {10, 0, 0});
  at(off).active = false;
  dv::proximityAlert(world());
  EXPECT_EQ(at(inside).state, dv::STATE_ALERTED);
  EXPECT_EQ(at(edge).state, dv::STATE_IDLE);
  EXPECT_EQ(at(busy).state, dv::STATE_ATTACK);
  EXPECT_EQ(at(off).state, dv::STATE_IDLE);
}

TEST_F(EnemyAlerts, ProximityBurstsAnIdleGasAppleHarmlessly) {
  player().position = {0, 0, 0};
  const int apple = add(2, {300, 0, 0});
  dv::proximityAlert(world());
  EXPECT_EQ(at(apple).state, dv::STATE_DEAD);
  EXPECT_EQ(at(apple).hp, 0);
  EXPECT_EQ(player().hp, 100);
  EXPECT_EQ(player().score, 0);
}

TEST_F(EnemyAlerts, AlarmSpreadsOneStepOnly) {
  player().position = {100000, 0, 0};  // far from everyone
  const int hit = add(3, {0, 0, 0});
  const int near = add(3, {1400, 0, 0});        // within 500 + 1000 of the hit enemy
  const int beyond = add(3, {1500, 0, 0});      // exactly at reach: not alerted
  const int second = add(3, {2800, 0, 0});      // near `near`, far from the hit one
  const int attacking = add(3, {100, 0, 0}, dv::STATE_ATTACK);
  dv::applyShotHit(world(), hit, &player().score);
  EXPECT_EQ(at(hit).state, dv::STATE_ALERTED);
  EXPECT_EQ(at(hit).hp, 14);
  EXPECT_EQ(at(near).state, dv::STATE_ALERTED);
  EXPECT_EQ(at(beyond).state, dv::STATE_IDLE);
  EXPECT_EQ(at(second).state, dv::STATE_IDLE);
  EXPECT_EQ(at(attacking).state, dv::STATE_ATTACK);
}

TEST_F(EnemyAlerts, ShotAndBlastKillsCreditTheScoreTarget) {
  player().position = {100000, 0, 0};
  int32_t score = 0;
  // A chaser dies from the second shot.
  const int chaser = add(1, {0, 0, 0});
  const int chaserScore = at(chaser).scoreValue;
  dv::applyShotHit(world(), chaser, &score);
  EXPECT_EQ(at(chaser).state, dv::STATE_ALERTED);
  EXPECT_EQ(score, 0);
  dv::applyShotHit(world(), chaser, &score);
  EXPECT_EQ(at(chaser).state, dv::STATE_DEAD);
  EXPECT_EQ(at(chaser).hp, 0);
  EXPECT_EQ(score, chaserScore);
  // A chaser dies from one blast.
  const int second = add(1, {9000, 0, 0});
  dv::applyBlastHit(world(), second, false, &score);
  EXPECT_EQ(at(second).state, dv::STATE_DEAD);
  EXPECT_EQ(score, chaserScore + at(second).scoreValue);
  // A gas apple takes one point from a shot, and any blast on its centre kills it.
  const int apple = add(2, {0, 0, 20000});
  dv::applyShotHit(world(), apple, &score);
  EXPECT_EQ(at(apple).hp, 119);
  EXPECT_EQ(at(apple).state, dv::STATE_ALERTED);
  const int32_t before = score;
  dv::applyBlastHit(world(), apple, true, &score);
  EXPECT_EQ(at(apple).state, dv::STATE_DEAD);
  EXPECT_EQ(score, before + 200);
  // A model-surface blast on a missile tank only wounds it.
  const int tank = add(3, {0, 0, 40000});
  dv::applyBlastHit(world(), tank, false, &score);
  EXPECT_EQ(at(tank).hp, 5);
  EXPECT_EQ(at(tank).state, dv::STATE_ALERTED);
}

TEST_F(EnemyAlerts, AnOrangeSurvivesNineThousandNineHundredNinetyNineShots) {
  player().position = {100000, 0, 0};
  const int orange = add(4, {0, 1000, 0});
  dv::updateOrange(at(orange));  // its first update lifts it
  for (int i = 0; i < 9999; ++i) dv::applyShotHit(world(), orange, &player().score);
  EXPECT_EQ(at(orange).hp, 1);
  EXPECT_NE(at(orange).state, dv::STATE_DEAD);
  dv::updateOrange(at(orange));
  EXPECT_TRUE(at(orange).active);
  dv::applyShotHit(world(), orange, &player().score);
  dv::updateOrange(at(orange));
  EXPECT_FALSE(at(orange).active);
  EXPECT_EQ(player().score, 0);
}

TEST_F(EnemyAlerts, SetStateLeavesADeadEnemyAlone) {
  const int k = add(2, {0, 0, 0}, dv::STATE_DEAD);
  at(k).animAttachment = 3;
  at(k).animClock = 60;
  at(k).animLength = 999;
  dv::setState(at(k), dv::STATE_ALERTED);
  EXPECT_EQ(at(k).state, dv::STATE_DEAD);
  EXPECT_EQ(at(k).animAttachment, 3);
  EXPECT_EQ(at(k).animClock, 60);
  EXPECT_EQ(at(k).animLength, 999);
  at(k).state = dv::STATE_IDLE;
  dv::setState(at(k), dv::STATE_ATTACK);
  EXPECT_EQ(at(k).state, dv::STATE_ATTACK);
  EXPECT_EQ(at(k).animClock, 0);
}

TEST_F(EnemyAlerts, CommonDeathSwitchesOffAndRollsLootOnce) {
  player().position = {100000, 0, 0};
  // The gas apple shows its cloud first (its own tests cover that death).
  for (int type : {1, 3, 5, 6}) {
    const int k = add(type, {0, 0, 0}, dv::STATE_DEAD);
    at(k).hp = 0;
    const uint64_t before = draws();
    dv::updateEnemies(world());
    EXPECT_FALSE(at(k).active) << "type " << type;
    // One loot roll; a chaser's update may draw its random turn as well.
    EXPECT_GE(draws() - before, 1u) << "type " << type;
  }
}

TEST(PositionalSound, VolumeFallsOffWithDistance) {
  struct Case {
    float distance;
    int bias;
    int volume;  // -1: no sound
  };
  const Case cases[] = {{0, 0, 127},      {3000, 0, 52},    {4000, 0, 27},   {5000, 0, 10},
                        {5000.5f, 0, -1}, {100, -200, 10},  {0, 200, 255},   {2000, 20, 97}};
  for (const Case& c : cases)
    EXPECT_EQ(dv::positionalVolume(c.distance, c.bias), c.volume) << c.distance << " bias " << c.bias;
}

}  // namespace
