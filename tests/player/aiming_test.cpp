// Mouse aim, the two camera views, the view key and the turret.
#include <cmath>

#include "player/aiming.h"
#include "tank_fixture.h"

namespace tank_test {
namespace {

constexpr float DEG = 0.017453292f;

class AimingTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    useStage("floor", floorAt(0));
    placeTank({0, 124, 0}, 0.0f);
  }
};

TEST_F(AimingTest, MouseRightTurnsClockwiseFromAboveAndMouseUpRaisesTheAim) {
  tank->viewMode = -1;
  mouseBy(10, -10);  // right and up, 2 degrees each at 0.2 degrees per pixel
  frame();
  EXPECT_FLOAT_EQ(tank->yaw, 2.0f * DEG);
  EXPECT_FLOAT_EQ(tank->pitch, 2.0f * DEG);
  EXPECT_GT(tank->aimDir.x, 0.99f);
  EXPECT_LT(tank->aimDir.z, 0.0f);  // from +X toward -Z
  EXPECT_GT(tank->aimDir.y, 0.0f);
  EXPECT_NEAR(pf::length(tank->aimDir), 1.0f, 1e-6f);
  int x = 0, y = 0;
  pf::mousePosition(x, y);
  EXPECT_EQ(x, 320);  // back home for the next frame
  EXPECT_EQ(y, 240);
  frame();  // no motion since
  EXPECT_FLOAT_EQ(tank->yaw, 2.0f * DEG);
}

TEST_F(AimingTest, AimVectorFollowsYawAndPitchInTheFirstPersonViewOnly) {
  struct Case {
    float yaw, pitch;
    int viewMode;
  };
  const Case cases[] = {{0.0f, 0.0f, 1},          {2.3561945f, 0.0f, 1}, {1.0f, 0.4f, 1},
                        {1.0f, 0.4f, -1},         {-2.5f, -0.5f, -1},    {3.0f, 0.3f, -1}};
  for (const Case& c : cases) {
    tank->yaw = c.yaw;
    tank->pitch = c.pitch;
    tank->viewMode = c.viewMode;
    frame();
    const float p = c.viewMode == 1 ? 0.0f : c.pitch;
    EXPECT_NEAR(tank->aimDir.x, std::cos(p) * std::cos(c.yaw), 1e-6f) << c.yaw << " " << c.viewMode;
    EXPECT_NEAR(tank->aimDir.y, std::sin(p), 1e-6f) << c.yaw << " " << c.viewMode;
    EXPECT_NEAR(tank->aimDir.z, -std::cos(p) * std::sin(c.yaw), 1e-6f) << c.yaw << " " << c.viewMode;
    if (c.viewMode == 1) {
      EXPECT_EQ(tank->aimDir.y, 0.0f);
    }
    EXPECT_EQ(tank->pitch, c.pitch);  // kept for the other view
  }
}

TEST_F(AimingTest, ElevationSnapsBackToTwentyFiveDegreesPastThirty) {
  struct Step {
    int dy;
    float degrees;
  };
  // 4 degrees a frame: up to 28, then 32 -> 25, 29, 33 -> 25; the same downward.
  const Step steps[] = {{-20, 4},  {-20, 8},   {-20, 12},  {-20, 16},  {-20, 20},  {-20, 24},
                        {-20, 28}, {-20, 25},  {-20, 29},  {-20, 25},  {-20, 29},  {150, -1},
                        {20, -5},  {20, -9},   {100, -29}, {20, -25},  {20, -29},  {20, -25}};
  for (const Step& s : steps) {
    mouseBy(0, s.dy);
    frame();
    if (std::fabs(s.degrees) == 25.0f) {
      EXPECT_EQ(tank->pitch, s.degrees > 0 ? 0.43633232f : -0.43633232f);
    } else {
      EXPECT_NEAR(tank->pitch, s.degrees * DEG, 1e-5f) << s.degrees;
    }
    EXPECT_LE(std::fabs(tank->pitch), 0.5235988f);
  }
}

TEST_F(AimingTest, ClampAndWrapOnlyOnFramesWithMotionOnTheirAxis) {
  tank->pitch = 0.6f;  // above 30 degrees
  tank->yaw = 7.0f;    // above a full turn
  mouseBy(5, 0);       // horizontal only: the yaw wraps, the pitch stays
  frame();
  EXPECT_EQ(tank->pitch, 0.6f);
  EXPECT_FLOAT_EQ(tank->yaw, 7.0f + 1.0f * DEG - 6.2831855f);

  tank->yaw = -7.0f;
  mouseBy(0, 1);  // vertical only: the pitch snaps, the yaw stays
  frame();
  EXPECT_EQ(tank->pitch, 0.43633232f);
  EXPECT_EQ(tank->yaw, -7.0f);

  mouseBy(-1, 0);
  frame();
  EXPECT_FLOAT_EQ(tank->yaw, -7.0f - 0.2f * DEG + 6.2831855f);

  tank->yaw = 6.28f;  // just below a full turn: one degree takes it over
  tank->mouseSensitivity = 1.0f;
  mouseBy(1, 0);
  frame();
  EXPECT_FLOAT_EQ(tank->yaw, 6.28f + DEG - 6.2831855f);
}

TEST_F(AimingTest, SensitivityZeroFreezesTheAimAndNegativeInvertsIt) {
  tank->mouseSensitivity = 0.0f;
  tank->pitch = 0.7f;
  tank->yaw = 9.0f;
  mouseBy(50, -50);
  frame();
  EXPECT_EQ(tank->yaw, 9.0f);
  EXPECT_EQ(tank->pitch, 0.7f);  // no motion, so no clamp and no wrap either

  tank->mouseSensitivity = -0.2f;
  tank->viewMode = -1;
  tank->yaw = 0.0f;
  tank->pitch = 0.0f;
  mouseBy(10, -10);  // right and up
  frame();
  EXPECT_GT(tank->aimDir.z, 0.0f);  // turned toward +Z
  EXPECT_LT(tank->aimDir.y, 0.0f);  // and lowered
}

TEST_F(AimingTest, CameraPositionsOfBothViews) {
  tank->resetForGame();  // yaw 3 pi / 4: toward the origin
  placeTank({3000, 124, 3000}, 2.3561945f);
  frame();
  pf::DrawRecord cam = lastCamera();
  ASSERT_EQ(cam.kind, pf::DrawRecord::Kind::Camera);
  const pf::Vec3 p = tank->position;
  const pf::Vec3 aim = tank->aimDir;
  EXPECT_NEAR(aim.x, -0.70710677f, 1e-6f);
  EXPECT_NEAR(aim.z, -0.70710677f, 1e-6f);
  // 500 behind along the level aim, 200 above the centre, looking level at 150 above it.
  EXPECT_NEAR(cam.a.x, p.x + 353.55339f, 1e-3f);
  EXPECT_NEAR(cam.a.z, p.z + 353.55339f, 1e-3f);
  EXPECT_FLOAT_EQ(cam.a.y, p.y + 200.0f);
  EXPECT_FLOAT_EQ(cam.b.x, p.x + aim.x);
  EXPECT_FLOAT_EQ(cam.b.y, p.y + 150.0f);
  EXPECT_FLOAT_EQ(cam.b.z, p.z + aim.z);

  tank->viewMode = -1;
  tank->pitch = 0.3f;
  frame();
  cam = lastCamera();
  EXPECT_EQ(cam.a, tank->position);
  EXPECT_EQ(cam.b, tank->position + tank->aimDir);
  EXPECT_NEAR(tank->aimDir.y, std::sin(0.3f), 1e-6f);
}

TEST_F(AimingTest, ViewKeyTogglesOncePerPressAndTheSameFrameUsesTheNewView) {
  hold(pf::KEY_Q);
  frame();
  EXPECT_EQ(tank->viewMode, -1);
  EXPECT_EQ(lastCamera().a, tank->position);  // already first person
  frame();
  frame();
  EXPECT_EQ(tank->viewMode, -1);
  EXPECT_TRUE(dv::viewLatchSet());
  hold(pf::KEY_Q, false);
  frame();
  EXPECT_FALSE(dv::viewLatchSet());
  hold(pf::KEY_Q);
  frame();
  EXPECT_EQ(tank->viewMode, 1);

  // The latch belongs to the run, not to a game: a reset keeps it and the mode.
  tank->resetForGame();
  frame();
  EXPECT_EQ(tank->viewMode, 1);
}

TEST_F(AimingTest, TurretFacesTheHorizontalAim) {
  tank->viewMode = -1;
  tank->yaw = 2.0f;
  tank->pitch = 0.4f;
  frame();
  const pf::Vec3 z = pf::transformDirection({0, 0, -1}, pf::modelMatrix(tank->headModel));
  const pf::Vec3 facing = pf::normalize(z);
  EXPECT_NEAR(facing.x, std::cos(2.0f), 1e-5f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-6f);
  EXPECT_NEAR(facing.z, -std::sin(2.0f), 1e-5f);
}

}  // namespace
}  // namespace tank_test
