// The chaser's steering and the bouncing orange, over a flat table.
#include <cmath>

#include "enemies/enemy_factory.h"
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_pass.h"
#include "enemies/types/enemy_types.h"
#include "common/quiet_seed.h"
#include "enemy_fixture.h"

namespace {

using dv::Enemy;
using pf::Vec3;

// Radians-to-degrees factor (180 / pi) for turning the result of acos into degrees.
constexpr float kDegrees = 57.29578f;

class Chaser : public fixtures::GameWorld {};

using quiet_seed::seedWithoutRandomTurn;

// Returns the angle between two velocities in degrees. The cosine is clamped to 1 so that rounding
// just above 1 for nearly equal vectors cannot make acos return NaN.
float headingTurn(Vec3 before, Vec3 after) {
  return std::acos(std::min(1.0f, pf::dot(before, after) / (pf::length(before) * pf::length(after)))) *
         kDegrees;
}

TEST_F(Chaser, TurnsGraduallyTowardsTheTank) {
  struct Case {
    int speed;
    // The update adds the unit vector towards the tank to the velocity, then rescales to speed.
    // From (12, 0, 0) with the tank along +Z this gives direction (12, 0, 1), so the first turn is
    // atan(1/12) = 4.764 degrees; at speed 24 it is atan(1/24) = 2.386.
    float firstTurnDegrees;  // atan(1 / speed) from a right angle
  };
  for (const Case& c : {Case{12, 4.764f}, Case{24, 2.386f}}) {
    // Seeds so that each of the 60 updates below makes exactly one random draw without triggering
    // the random turn. The per-frame draw count check enforces this.
    seedWithoutRandomTurn(60);
    fixtures::StageBuilder b;
    // The chaser's resting height is 50 above the floor, so a floor at 950 holds it at its start
    // height of 1000.
    b.floor(950, 7500);  // the chaser stands on it, level with the tank
    game().stageModel = b.load("chaser_floor");
    Enemy e = dv::makeEnemy(1, {0, 1000, 0});
    e.active = true;
    e.speed = c.speed;
    e.velocity = {float(c.speed), 0, 0};
    // The tank is 5000 along +Z while the velocity points along +X, so the first turn starts from
    // a right angle. The 0.01 drop keeps the vertical offset negligible.
    player().position = {0, 999.99f, 5000};  // level with it, at right angles
    for (int frame = 0; frame < 60; ++frame) {
      const Vec3 before = e.velocity;
      const uint64_t drawsBefore = draws();
      dv::updateChaser(e);
      ASSERT_EQ(draws() - drawsBefore, 1u) << "the random turn must not fire in this test";
      EXPECT_EQ(e.velocity.y, 0.0f);
      EXPECT_NEAR(pf::length(e.velocity), float(c.speed), 1e-3f);
      const float turn = headingTurn(before, e.velocity);
      if (frame == 0) { EXPECT_NEAR(turn, c.firstTurnDegrees, 0.01f) << "speed " << c.speed; }
      // Each later turn is no larger than the first, because the angle left to close shrinks as
      // the heading nears the tank.
      EXPECT_LE(turn, c.firstTurnDegrees + 0.01f);
    }
    // After a second it heads almost straight at the tank.
    const Vec3 toTank = pf::normalize(Vec3{player().position.x - e.position.x, 0,
                                           player().position.z - e.position.z});
    // A dot product above 0.9 means the heading is within about 25.8 degrees of the direction to
    // the tank.
    EXPECT_GT(pf::dot(pf::normalize(e.velocity), toTank), 0.9f) << "speed " << c.speed;
  }
}

TEST_F(Chaser, VelocityStaysHorizontalAndShortensWhenTheTankIsAbove) {
  Enemy e = dv::makeEnemy(1, {0, 0, 0});
  e.active = true;
  e.speed = 12;
  e.velocity = {12, 0, 0};
  player().position = {3000, 3000, 0};
  dv::updateChaser(e);
  const Vec3 toPlayer = pf::normalize(Vec3{3000, 3000, 0});
  // The steering direction normalize((12, 0, 0) + (0.707, 0.707, 0)) has x about 0.9985. Dropping
  // y keeps only 12 * 0.9985, about 11.98, hence the shorter length.
  const Vec3 n = pf::normalize(Vec3{12, 0, 0} + toPlayer);
  EXPECT_EQ(e.velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(e.velocity.x, 12.0f * n.x);
  EXPECT_LT(pf::length(e.velocity), 12.0f);
}

TEST_F(Chaser, KilledChaserDiesInItsNextUpdate) {
  Enemy e = dv::makeEnemy(1, {0, 1000, 0});
  e.active = true;
  world().enemies.push_back(e);
  player().position = {5000, 0, 5000};
  // Two hits land while the record stays active; it is switched off only when the enemy pass next
  // runs the chaser's update. The tank is far away so no contact interferes.
  dv::applyShotHit(world(), 0, &player().score);
  dv::applyShotHit(world(), 0, &player().score);
  EXPECT_TRUE(world().enemies[0].active);
  dv::updateEnemies(world());
  EXPECT_FALSE(world().enemies[0].active);
}

class Orange : public fixtures::GameWorld {
 protected:
  // Every orange test runs over a table floor at height 0 reaching 7500 each way, with the tank
  // parked near one corner at (7000, 124, 7000).
  void SetUp() override {
    GameWorld::SetUp();
    fixtures::StageBuilder b;
    b.floor(0, 7500);
    game().stageModel = b.load("orange_table");
    player().position = {7000, 124, 7000};
  }
  Enemy& spawnOrange() {
    // spawnEnemy puts an orange at the origin rather than at the factory's (0, 1000, 0); its first
    // update lifts it.
    world().enemies.push_back(dv::makeEnemy(4, {0, 1000, 0}));
    Enemy& e = world().enemies.back();
    dv::spawnEnemy(e);
    return e;
  }
};

TEST_F(Orange, FirstUpdateLiftsItWithoutMoving) {
  Enemy& e = spawnOrange();
  EXPECT_TRUE(e.position == (Vec3{0, 0, 0}));
  dv::updateOrange(e);
  // The lift happens without horizontal movement, sets the alerted state and gives a horizontal
  // speed of 15 with no vertical speed.
  EXPECT_TRUE(e.position == (Vec3{0, 1000, 0}));
  EXPECT_EQ(e.state, dv::STATE_ALERTED);
  EXPECT_NEAR(pf::length(e.velocity), 15.0f, 1e-4f);
  EXPECT_EQ(e.verticalSpeed, 0.0f);
}

TEST_F(Orange, AlertedBeforeItsFirstUpdateIsLiftedAllTheSame) {
  Enemy& e = spawnOrange();
  // The distance of 300 is inside the orange's alert radius of 500, so the alert runs before the
  // first update. The lift must still happen.
  player().position = {0, 124, 300};  // within 500 of the origin
  dv::proximityAlert(world());
  ASSERT_EQ(e.state, dv::STATE_ALERTED);
  dv::updateOrange(e);
  EXPECT_TRUE(e.position == (Vec3{0, 1000, 0}));
  EXPECT_NEAR(pf::length(e.velocity), 15.0f, 1e-4f);
  dv::updateOrange(e);
  EXPECT_TRUE(pf::isFinite(e.position));
  EXPECT_TRUE(e.active);
}

TEST_F(Orange, BouncesAcrossTheTableAndLeavesAtTheEdge) {
  Enemy& e = spawnOrange();
  dv::updateOrange(e);
  float lowestOverTable = 1e9f, highestAfterFirstBounce = 0;
  int bounces = 0;
  int frame = 0;
  for (; frame < 3000 && e.active; ++frame) {
    const float before = e.verticalSpeed;
    dv::updateOrange(e);
    ASSERT_TRUE(pf::isFinite(e.position));
    // A bounce is counted when one update turns a falling or zero vertical speed into an upward
    // speed above 18.
    if (e.verticalSpeed > 18.0f && before <= 0.0f) ++bounces;
    // Only positions well inside the 7500 edge are counted, and only after the first 60 frames, so
    // the initial drop and the roll-off are excluded.
    if (std::fabs(e.position.x) < 7300 && std::fabs(e.position.z) < 7300 && frame > 60)
      lowestOverTable = std::min(lowestOverTable, e.position.y);
    if (bounces > 0) highestAfterFirstBounce = std::max(highestAfterFirstBounce, e.position.y);
    // Only updateOrange runs here, so the test applies the same -1800 switch-off that the enemy
    // pass uses.
    if (e.position.y < -1800.0f) e.active = false;
  }
  EXPECT_GT(bounces, 3);
  EXPECT_GT(lowestOverTable, 104.0f);        // never rests on the table
  EXPECT_GT(highestAfterFirstBounce, 300.0f);  // long hops
  EXPECT_FALSE(e.active);                    // rolled off the open table
}

TEST_F(Orange, AllOrangesShowTheRotationOfTheLowestIndex) {
  // One model for all, as the pool's shared orange model.
  fixtures::StageBuilder shape;
  shape.floor(0, 100);
  // A small square serves as the one model all three oranges draw with.
  const int model = pf::loadModel(shape.write("orange_shape").c_str());
  ASSERT_NE(model, -1);
  for (int i = 0; i < 3; ++i) spawnOrange().model = model;
  for (int frame = 0; frame < 30; ++frame) dv::updateEnemies(world());
  // The shared model's axes come from record 0, the last one updated.
  const Enemy& first = world().enemies[0];
  ASSERT_TRUE(first.active);
  // The model's local +Z should be record 0's velocity turned a quarter turn about the vertical.
  // For example, a velocity of (15, 0, 0) gives (0, 0, 15). Only x and z are compared.
  const Vec3 z = pf::normalize(pf::transformDirection({0, 0, 1}, pf::modelMatrix(model)));
  const Vec3 expected = pf::normalize(Vec3{-first.velocity.z, 0, first.velocity.x});
  EXPECT_NEAR(z.x, expected.x, 1e-4f);
  EXPECT_NEAR(z.z, expected.z, 1e-4f);
}

}  // namespace
