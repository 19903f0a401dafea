// Jumping, hovering and the energy they share.
#include <algorithm>
#include <cmath>

#include "player/driving.h"
#include "tank_fixture.h"

namespace tank_test {
namespace {

class JumpingTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    useStage("floor", floorAt(0));
    placeTank({0, 124, 0});
    frame();  // stands: the ground probe hits
  }
};

TEST_F(JumpingTest, SpaceSpendsEnergyOnAJumpOrAHover) {
  struct Case {
    int energy;
    bool onGround;
    float speedBefore;
    float speedAfter;
    int energyAfter;
  };
  const Case cases[] = {
      {120, true, 0.0f, 15.0f, 60},  // a full jump
      {61, true, 0.0f, 15.0f, 1},
      {60, true, 0.0f, 15.0f, 0},    // 60 / 4: as high, and the energy is gone
      {40, true, 0.0f, 10.0f, 0},
      {3, true, 0.0f, 0.0f, 0},      // 3 / 4 truncates to nothing
      {0, true, 0.0f, 0.0f, 0},
      {10, false, 4.9f, 5.0f, 9},    // hover: held at 5 for one point
      {10, false, -20.0f, 5.0f, 9},
      {10, false, 5.0f, 5.0f, 10},   // still climbing fast enough
      {10, false, 14.2f, 14.2f, 10},
      {0, false, 2.0f, 2.0f, 0},     // no energy left
  };
  hold(pf::KEY_SPACE);
  pf::pumpMessages();
  for (const Case& c : cases) {
    tank->jumpEnergy = c.energy;
    tank->groundHit.hit = c.onGround ? 1 : 0;
    tank->verticalSpeed = c.speedBefore;
    dv::updateJump(*tank);
    EXPECT_EQ(tank->verticalSpeed, c.speedAfter) << c.energy << " " << c.onGround;
    EXPECT_EQ(tank->jumpEnergy, c.energyAfter) << c.energy << " " << c.onGround;
  }
  hold(pf::KEY_SPACE, false);
  pf::pumpMessages();
  tank->groundHit.hit = 1;
  tank->jumpEnergy = 120;
  tank->verticalSpeed = 0.0f;
  dv::updateJump(*tank);
  EXPECT_EQ(tank->verticalSpeed, 0.0f);
  EXPECT_EQ(tank->jumpEnergy, 120);
}

TEST_F(JumpingTest, HeldSpaceJumpsThenHoversAtFivePerFrameUntilTheEnergyIsSpent) {
  hold(pf::KEY_SPACE);
  std::vector<float> rises;
  std::vector<int> energy;
  float y = tank->position.y;
  for (int i = 0; i < 80; ++i) {
    frame();
    rises.push_back(tank->position.y - y);
    energy.push_back(tank->jumpEnergy);
    y = tank->position.y;
  }
  // The jump: 15, then 0.8 less every frame down to 5.4.
  for (int k = 0; k < 13; ++k) EXPECT_NEAR(rises[size_t(k)], 15.0f - 0.8f * float(k), 1e-3f) << k;
  // The level frame before the jump gave back one point: 120 - 60 + 1.
  for (int k = 0; k < 13; ++k) EXPECT_EQ(energy[size_t(k)], 61) << k;
  // The hover: 5 per frame at one point each, 61 frames.
  for (int k = 13; k < 74; ++k) {
    EXPECT_NEAR(rises[size_t(k)], 5.0f, 1e-3f) << k;
    EXPECT_EQ(energy[size_t(k)], 73 - k) << k;
  }
  EXPECT_NEAR(rises[74], 4.2f, 1e-3f);
  EXPECT_NEAR(rises[75], 3.4f, 1e-3f);
  EXPECT_EQ(energy[79], 0);
}

TEST_F(JumpingTest, EnergyComesBackOnLevelGroundOnlyUpTo120) {
  hold(pf::KEY_SPACE);
  frame();  // jump
  releaseAll();
  int airFrames = 0;
  while (std::fabs(tank->position.y - 124.0f) > 1e-3f && airFrames < 200) {
    const int before = tank->jumpEnergy;
    frame();
    ++airFrames;
    if (std::fabs(tank->position.y - 124.0f) > 1e-3f) {
      EXPECT_EQ(tank->jumpEnergy, before) << airFrames;
    }
  }
  ASSERT_LT(airFrames, 200);
  // The landing frame's move still dropped the tank, so the first standing
  // frame gives nothing back; then one point per frame, never above 120.
  int energy = tank->jumpEnergy;
  frame();
  EXPECT_EQ(tank->jumpEnergy, energy);
  for (int i = 0; i < 80; ++i) {
    frame();
    energy = std::min(energy + 1, 120);
    EXPECT_EQ(tank->jumpEnergy, energy);
  }
  EXPECT_EQ(tank->jumpEnergy, 120);
}

TEST_F(JumpingTest, ClimbingARampRecoversNothing) {
  // Level floor, a ramp of about 18 degrees from x 500 to 3500, a plateau at 1000.
  useStage("ramp", join({floorAt(0), rampAlongX(500, 3500, 1000),
                         quad({3500, 1000, -3000}, {9000, 1000, -3000}, {9000, 1000, 3000},
                              {3500, 1000, 3000}, {0, 1, 0})}));
  placeTank({0, 124, 0}, 0.0f);
  tank->jumpEnergy = 50;
  frame();
  hold(pf::KEY_W);
  int climbing = 0, plateauFrames = 0, plateauEnergy = -1;
  for (int i = 0; i < 200; ++i) {
    const int before = tank->jumpEnergy;
    const float x = tank->position.x;
    frame();
    const float nx = tank->position.x;
    const float surface = nx < 500 ? 0.0f : nx < 3500 ? (nx - 500) / 3.0f : 1000.0f;
    EXPECT_GE(tank->position.y - surface, 100.0f) << "x " << nx;  // never sinks into it
    EXPECT_LE(tank->position.y - surface, 125.0f) << "x " << nx;
    if (x > 600 && x < 3400) {
      ++climbing;
      EXPECT_EQ(tank->jumpEnergy, before) << "x " << x;
    }
    if (x > 3700) {
      if (plateauEnergy < 0) plateauEnergy = tank->jumpEnergy;
      ++plateauFrames;
    }
  }
  EXPECT_GT(climbing, 100);
  EXPECT_NEAR(tank->position.y, 1124.0f, 0.01f);  // on the plateau
  ASSERT_GT(plateauFrames, 10);
  EXPECT_EQ(tank->jumpEnergy, std::min(120, plateauEnergy + plateauFrames - 1));
}

}  // namespace
}  // namespace tank_test
