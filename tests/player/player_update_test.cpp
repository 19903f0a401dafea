// The order and counters of one frame, and the first frames after a reset.
#include "tank_fixture.h"

namespace tank_test {
namespace {

class PlayerUpdateTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    useStage("floor", floorAt(0));
  }
};

TEST_F(PlayerUpdateTest, FirstFramesAfterAReset) {
  frame();  // no key: the reset velocity (1, 0, 0) decays, then stops
  EXPECT_EQ(tank->velocity, (pf::Vec3{0.9f, 0, 0}));
  EXPECT_EQ(tank->heading, (pf::Vec3{1, 0, 0}));  // 1 is not faster than 1
  // The turret looks from the start point toward the origin.
  EXPECT_NEAR(tank->aimDir.x, -0.70710677f, 1e-6f);
  EXPECT_NEAR(tank->aimDir.z, -0.70710677f, 1e-6f);
  frame();
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_NEAR(tank->position.y, 124.0f, 1e-3f);  // fell from 200 onto the table
  EXPECT_EQ(tank->heading, (pf::Vec3{1, 0, 0}));
}

TEST_F(PlayerUpdateTest, CountersOfTheFrame) {
  tank->bombCharge = 297;
  tank->invulnerableTimer = 2;
  tank->scoreLockFrames = 3;
  const int charges[] = {298, 299, 300, 300, 300};
  const int timers[] = {1, 0, 0, 0, 0};
  const int locks[] = {2, 1, 0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    tank->score += 500;  // an item picked up in the enemy pass still counts
    frame();
    EXPECT_EQ(tank->bombCharge, charges[i]);
    EXPECT_EQ(tank->invulnerableTimer, timers[i]);
    EXPECT_EQ(tank->scoreLockFrames, locks[i]);
    EXPECT_EQ(tank->score, 500 * (i + 1));
    EXPECT_EQ(tank->scoreSnapshot, tank->score);
  }
}

TEST_F(PlayerUpdateTest, ScoreLockLastsExactlyItsFrames) {
  tank->scoreLockFrames = 600;
  for (int i = 0; i < 599; ++i) frame();
  EXPECT_EQ(tank->scoreLockFrames, 1);
  frame();
  EXPECT_EQ(tank->scoreLockFrames, 0);
}

}  // namespace
}  // namespace tank_test
