// Driving: speed from rest, coasting, reversal, steering by the aim, opposite
// keys, the drive sound and the hull's facing.
#include <cmath>

#include "player/driving.h"
#include "tank_fixture.h"

namespace tank_test {
namespace {

class DrivingTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    useStage("floor", floorAt(0));
    placeTank({0, 124, 0}, 0.0f);  // aim along +X
  }
  float speed() const { return pf::length(tank->velocity); }
};

TEST_F(DrivingTest, FullSpeedOnTheFirstFrameThenCoastsToADeadStop) {
  hold(pf::KEY_W);
  frame();
  EXPECT_EQ(tank->velocity, (pf::Vec3{25, 0, 0}));
  EXPECT_EQ(tank->position.x, 25.0f);
  EXPECT_NEAR(tank->position.y, 124.0f, 1e-3f);

  releaseAll();
  const float coast[] = {22.5f, 20.25f, 18.225f, 16.4025f};
  for (float expected : coast) {
    frame();
    EXPECT_FLOAT_EQ(tank->velocity.x, expected);
  }
  // 25 x 0.9^n stays at or above 1 up to n = 30; the frame after n = 31 stops dead.
  int coasting = 4;
  float last = speed();
  while (speed() > 0.0f && coasting < 100) {
    last = speed();
    const float x = tank->position.x;
    frame();
    ++coasting;
    if (speed() > 0.0f) {
      EXPECT_FLOAT_EQ(speed(), 0.9f * last);
      EXPECT_NEAR(tank->position.x - x, tank->velocity.x, 1e-4f);
    }
  }
  EXPECT_EQ(coasting, 32);
  EXPECT_LT(last, 1.0f);
  EXPECT_GT(last, 0.9f);
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));
}

TEST_F(DrivingTest, ReversalBrakesThenTurnsAbout) {
  hold(pf::KEY_W);
  frame();
  hold(pf::KEY_W, false);
  hold(pf::KEY_S);
  const float expected[] = {17.5f, 10.75f, 4.675f, -0.7925f, -25.0f, -25.0f};
  for (float x : expected) {
    frame();
    EXPECT_FLOAT_EQ(tank->velocity.x, x);
    EXPECT_EQ(tank->velocity.y, 0.0f);
    EXPECT_EQ(tank->velocity.z, 0.0f);  // stays on the axis
  }
}

TEST_F(DrivingTest, AimTurnOfNinetyDegreesSwingsTheVelocityAtConstantSpeed) {
  tank->mouseSensitivity = 1.0f;  // one degree per pixel
  hold(pf::KEY_W);
  frame();
  mouseBy(90, 0);  // mouse right: the aim turns from +X to -Z
  const pf::Vec3 newForward{0, 0, -1};
  float lastAngle = 90.0f;
  for (int i = 1; i <= 100; ++i) {
    frame();
    EXPECT_NEAR(speed(), 25.0f, 1e-3f);
    const float cosAngle = pf::dot(pf::normalize(tank->velocity), newForward);
    const float angle = std::acos(std::fmin(1.0f, cosAngle)) * 57.29578f;
    if (lastAngle > 0.1f) {  // below that acos is only noise
      EXPECT_LE(angle, lastAngle + 1e-3f) << "frame " << i;
    }
    if (i == 1) {
      EXPECT_NEAR(angle, 84.29f, 0.01f);  // atan(25 / 2.5)
    }
    if (i == 10) {
      EXPECT_GT(angle, 30.0f);          // several frames to swing round
    }
    lastAngle = angle;
  }
  EXPECT_LT(lastAngle, 1.0f);
}

TEST_F(DrivingTest, SideKeysDriveToTheLeftAndRightOfTheAim) {
  struct Case {
    int key1, key2;
    pf::Vec3 direction;
  };
  const float d = 17.677670f;  // 25 / sqrt(2)
  const Case cases[] = {
      {pf::KEY_A, 0, {0, 0, 25}},
      {pf::KEY_D, 0, {0, 0, -25}},
      {pf::KEY_LEFT, 0, {0, 0, 25}},
      {pf::KEY_UP, pf::KEY_A, {d, 0, d}},
      {pf::KEY_DOWN, pf::KEY_RIGHT, {-d, 0, -d}},
  };
  for (const Case& c : cases) {
    placeTank({0, 124, 0}, 0.0f);
    releaseAll();
    frame();
    hold(c.key1);
    if (c.key2) hold(c.key2);
    frame();
    EXPECT_NEAR(tank->velocity.x, c.direction.x, 1e-4f) << c.key1;
    EXPECT_NEAR(tank->velocity.z, c.direction.z, 1e-4f) << c.key1;
  }
}

TEST_F(DrivingTest, OppositeKeysKeepAMovingTankGoingAndARestingTankAtRest) {
  hold(pf::KEY_W);
  hold(pf::KEY_S);
  frame();  // at rest: the wanted motion is zero, nothing to turn toward
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));
  hold(pf::KEY_A);
  hold(pf::KEY_D);
  frame();
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));
  EXPECT_TRUE(pf::isFinite(tank->position));

  releaseAll();
  hold(pf::KEY_D);
  frame();  // moving toward -Z now
  hold(pf::KEY_D, false);
  hold(pf::KEY_W);
  hold(pf::KEY_S);
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_NEAR(tank->velocity.z, -25.0f, 1e-4f);
    EXPECT_NEAR(tank->velocity.x, 0.0f, 1e-4f);
  }
}

TEST_F(DrivingTest, DriveSoundRunsExactlyWhileAMovementKeyIsHeld) {
  if (tank->wheelSound < 0) GTEST_SKIP() << "sound/wheel.mp3 not generated";
  int starts = 0;
  hb->onPresent = [&] {
    for (const std::string& s : hb->soundsSincePresent()) starts += s.find("wheel") != std::string::npos;
  };
  frame();
  EXPECT_FALSE(pf::soundPlaying(tank->wheelSound));
  hold(pf::KEY_W);
  hold(pf::KEY_S);  // opposite keys still count as driving
  for (int i = 0; i < 10; ++i) {
    frame();
    EXPECT_TRUE(pf::soundPlaying(tank->wheelSound));
  }
  EXPECT_EQ(starts, 1);
  releaseAll();
  frame();
  EXPECT_FALSE(pf::soundPlaying(tank->wheelSound));
}

// The hull's local -Z axis, seen in the world and flattened.
pf::Vec3 facingOf(int model) {
  const pf::Vec3 z = pf::transformDirection({0, 0, -1}, pf::modelMatrix(model));
  return pf::normalize(pf::Vec3{z.x, 0, z.z});
}

TEST_F(DrivingTest, HullFacesTheLastVelocityFasterThanOne) {
  tank->resetForGame();  // velocity (1, 0, 0), heading +X
  placeTank({0, 124, 0}, 0.0f);
  tank->velocity = {1, 0, 0};
  frame();  // 1 is not faster than 1: the heading stays
  EXPECT_EQ(tank->heading, (pf::Vec3{1, 0, 0}));
  EXPECT_NEAR(facingOf(tank->bodyModel).x, 1.0f, 1e-5f);
  frame();  // 0.9 stops dead
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));

  hold(pf::KEY_D);  // toward -Z
  frame();
  frame();
  releaseAll();
  for (int i = 0; i < 40; ++i) frame();  // coasts to a stop: the last update of
  // the heading is the frame that starts above 1 (25 x 0.9^30) and ends at 25 x 0.9^31
  EXPECT_EQ(tank->velocity, (pf::Vec3{0, 0, 0}));
  EXPECT_NEAR(tank->heading.z, -25.0f * std::pow(0.9f, 31.0f), 1e-3f);
  const pf::Vec3 hull = facingOf(tank->bodyModel);
  EXPECT_NEAR(hull.z, -1.0f, 1e-5f);
  EXPECT_NEAR(hull.x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tank_test
