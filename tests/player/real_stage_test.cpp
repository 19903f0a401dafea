// The tank on the generated table (build/run/model/table_BIG.mqo), when the
// assets have been generated: the start, both ramps, a round wall, the rim.
#include <cmath>

#include "tank_fixture.h"

namespace tank_test {
namespace {

class RealStageTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    const std::string table = runDirFile("model/table_BIG.mqo");
    if (table.empty()) GTEST_SKIP() << "model/table_BIG.mqo not generated";
    useStageFile(table);
  }

  // Puts the tank at rest on the table at (x, z) aiming along `yaw`, lets it
  // settle, then holds the keys for `frames` frames; returns the positions.
  std::vector<pf::Vec3> drive(float x, float z, float yaw, std::initializer_list<int> keys, int frames) {
    placeTank({x, 400, z}, yaw);
    for (int i = 0; i < 30; ++i) frame();
    for (int k : keys) hold(k);
    std::vector<pf::Vec3> path;
    for (int i = 0; i < frames; ++i) {
      frame();
      EXPECT_TRUE(pf::isFinite(tank->position) && pf::isFinite(tank->velocity)) << i;
      path.push_back(tank->position);
    }
    releaseAll();
    return path;
  }
};

TEST_F(RealStageTest, DrivesFromTheStartTowardTheOriginOnTheTable) {
  hold(pf::KEY_W);
  const pf::Vec3 toOrigin = pf::normalize(pf::Vec3{-1, 0, -1});
  for (int i = 1; i <= 120; ++i) {
    const pf::Vec3 before = tank->position;
    frame();
    ASSERT_TRUE(pf::isFinite(tank->position)) << i;
    EXPECT_NEAR(pf::length(tank->velocity), 25.0f, 1e-3f) << i;
    const pf::Vec3 step = tank->position - before;
    EXPECT_NEAR(std::hypot(step.x, step.z), 25.0f, 1e-3f) << i;  // nothing in the way
    if (i > 40) {
      EXPECT_GT(pf::dot(pf::normalize(tank->velocity), toOrigin), 0.9999f) << i;
    }
    if (i > 20) {
      EXPECT_NEAR(tank->position.y, 124.0f, 1e-2f) << i;
    }
    EXPECT_EQ(tank->jumpEnergy, 120);
    EXPECT_EQ(tank->hp, 100);
  }
}

TEST_F(RealStageTest, ClimbsRampBOntoTheCrate) {
  // Ramp B rises along +x from x 1800 to 3300 (500 high) at z -4400.
  const auto path = drive(1000, -4400, 0.0f, {pf::KEY_W}, 120);
  for (const pf::Vec3& p : path) {
    const float surface = p.x < 1800 ? 0 : p.x < 3300 ? (p.x - 1800) / 3.0f : 500;
    EXPECT_GT(p.y - surface, 100.0f) << p.x;
    EXPECT_LT(p.y - surface, 125.0f) << p.x;
  }
  EXPECT_NEAR(path.back().x, 1000.0f + 120 * 25.0f, 1.0f);  // never slowed
  EXPECT_NEAR(path.back().y, 624.0f, 1e-2f);                // standing on the lid
}

TEST_F(RealStageTest, ClimbsRampAOntoTheAtlas) {
  // Ramp A rises along -x from x -2000 to -3000 (300 high) at z 3900.
  const auto path = drive(-1200, 3900, 3.1415927f, {pf::KEY_W}, 100);
  EXPECT_LT(path.back().x, -3500.0f);
  EXPECT_NEAR(path.back().y, 424.0f, 1e-2f);
}

TEST_F(RealStageTest, GlidesRoundTheMugWithoutEnteringIt) {
  // The mug stands at (5300, 1300), radius 420: the tank's sphere stops at 520.
  const auto path = drive(4000, 1150, 0.0f, {pf::KEY_W}, 110);
  float nearest = 1e9f;
  for (const pf::Vec3& p : path) nearest = std::fmin(nearest, std::hypot(p.x - 5300, p.z - 1300));
  EXPECT_GE(nearest, 515.0f);
  EXPECT_LE(nearest, 560.0f);           // it did reach the mug
  EXPECT_GT(path.back().x, 5300.0f);    // and got round it
}

TEST_F(RealStageTest, StaysInsideTheRimInACornerAndInAJump) {
  // Toward the corner (7500, 7500): the rim holds the sphere 100 from it. The
  // deeper slide steps go a fixed way along a wall, so the tank shuffles
  // along the z rim while W stays held, but never leaves the corner.
  auto path = drive(6500, 6500, -0.7853982f, {pf::KEY_W}, 100);
  for (size_t i = 60; i < path.size(); ++i) {
    EXPECT_LE(path[i].x, 7400.0f + 1e-2f) << i;
    EXPECT_GT(path[i].x, 7300.0f) << i;
    EXPECT_EQ(path[i].z, path[59].z) << i;
    EXPECT_LE(path[i].z, 7400.0f + 1e-2f) << i;
  }

  // A full jump and hover climbs about 450: the sphere stays far below the
  // top of the 800-high rim.
  path = drive(7000, 0, 0.0f, {pf::KEY_SPACE}, 90);
  float highest = 0;
  for (const pf::Vec3& p : path) highest = std::fmax(highest, p.y);
  EXPECT_GT(highest, 550.0f);
  EXPECT_LT(highest + 100.0f, 800.0f);
  EXPECT_EQ(tank->jumpEnergy, 0);

  // Driving into the rim while hovering: the blocked move also holds the
  // height, so the frame counts as level and the energy the hover spends
  // comes back in the same frame.
  tank->jumpEnergy = 120;
  path = drive(7200, 0, 0.0f, {pf::KEY_SPACE}, 20);
  hold(pf::KEY_SPACE);
  hold(pf::KEY_W);
  int energy = -1;
  for (int i = 0; i < 60; ++i) {
    frame();
    EXPECT_LE(tank->position.x, 7400.0f + 1e-2f);
    if (i == 30) energy = tank->jumpEnergy;
  }
  EXPECT_NEAR(tank->position.x, 7375.0f, 1e-2f);
  EXPECT_EQ(tank->jumpEnergy, energy);
  EXPECT_GT(tank->position.y, 124.0f + 100.0f);
}

}  // namespace
}  // namespace tank_test
