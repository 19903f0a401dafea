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
      if (getenv("TANK_TRACE")) printf("%d pos %.2f %.2f %.2f v %.2f %.2f %.2f vs %.2f e %d slides %d hits %zu\n", i, tank->position.x, tank->position.y, tank->position.z, tank->velocity.x, tank->velocity.y, tank->velocity.z, tank->verticalSpeed, tank->jumpEnergy, tank->slideCount, tank->wallHits.size());
      if (getenv("TANK_TRACE")) for (auto& h : tank->wallHits) printf("   tri %d n %.4f %.4f %.4f\n", h.triangle, h.normal.x, h.normal.y, h.normal.z);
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
  const auto path = drive(4000, 1150, 0.0f, {pf::KEY_W}, 80);
  float nearest = 1e9f;
  for (const pf::Vec3& p : path) nearest = std::fmin(nearest, std::hypot(p.x - 5300, p.z - 1300));
  EXPECT_GE(nearest, 515.0f);
  EXPECT_LE(nearest, 560.0f);           // it did reach the mug
  EXPECT_GT(path.back().x, 5300.0f);    // and got round it
}

TEST_F(RealStageTest, StopsInTheRimCornerAndCannotJumpTheRim) {
  // Toward the corner (7500, 7500): the rim holds the sphere at 100 from it.
  auto path = drive(6500, 6500, -0.7853982f, {pf::KEY_W}, 100);
  EXPECT_LE(path.back().x, 7400.0f + 1e-2f);
  EXPECT_LE(path.back().z, 7400.0f + 1e-2f);
  EXPECT_GT(path.back().x, 7300.0f);
  EXPECT_GT(path.back().z, 7300.0f);
  EXPECT_EQ(path[path.size() - 1], path[path.size() - 10]);  // wedged, not jittering

  // Full jump and hover into the +x rim (800 high): the climb ends far below its top.
  path = drive(6800, 0, 0.0f, {pf::KEY_W, pf::KEY_SPACE}, 200);
  float highest = 0;
  for (const pf::Vec3& p : path) {
    highest = std::fmax(highest, p.y);
    EXPECT_LE(p.x, 7400.0f + 1e-2f);
  }
  EXPECT_GT(highest, 400.0f);
  EXPECT_LT(highest, 700.0f);
}

}  // namespace
}  // namespace tank_test
