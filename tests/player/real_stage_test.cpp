// The tank on the generated table, when the assets have been generated.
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

}  // namespace
}  // namespace tank_test
