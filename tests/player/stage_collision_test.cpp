// The vertical step and the collision move against small fixture stages.
#include <cmath>

#include "player/stage_collision.h"
#include "tank_fixture.h"

namespace tank_test {
namespace {

// With wallFacing's n.p = offset and offset -110, this plane is z = 110, so a tank at the origin
// is 110 from it.
const pf::Vec3 WALL_AHEAD_Z{0, 0, -1};  // a wall across +Z, facing back toward the tank

class StageCollisionTest : public TankTest {};

TEST_F(StageCollisionTest, FixtureStagesFaceTheWayTheyAreBuilt) {
  useStage("floor_wall", join({floorAt(0), wallFacing(WALL_AHEAD_Z, -110)}));
  // From y 50 to -50 the segment crosses the floor at 0. The sphere at z 20 with radius 100
  // reaches z 120 and so touches the wall at 110, but not the floor 124 below it.
  const pf::CollisionHit down = pf::segmentTest(game.stageModel, pf::WHOLE_MODEL, {5, 50, 5}, {5, -50, 5});
  ASSERT_TRUE(down.hit);
  EXPECT_NEAR(down.position.y, 0.0f, 1e-4f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-6f);
  const auto touched = pf::sphereTest(game.stageModel, pf::WHOLE_MODEL, {0, 124, 20}, 100.0f);
  ASSERT_FALSE(touched.empty());
  for (const pf::SphereHit& h : touched) EXPECT_NEAR(h.normal.z, -1.0f, 1e-6f);
}

TEST_F(StageCollisionTest, VerticalStep) {
  // Floor at 0, ceiling at 2000; clearance 125.
  useStage("floor_ceiling", join({floorAt(0), ceilingAt(2000)}));
  struct Case {
    const char* what;
    float y, v;
    float yAfter, vAfter;
    bool onGround;
  };
  const Case cases[] = {
      {"resting", 124, 0, 124, 0, true},
      {"resting low snaps up", 110, 0, 124, 0, true},
      {"in the air", 1000, 0, 1000, -0.8f, false},
      {"falling", 1000, -5, 1000, -5.8f, false},
      {"near terminal speed", 1000, -19.5f, 1000, -20, false},
      {"at terminal speed", 1000, -20, 1000, -20, false},
      {"beyond terminal speed", 1000, -25, 1000, -20, false},
      {"caught by the long probe", 140, -20, 124, 0, true},  // reaches 145 below
      {"just out of reach", 150, -20, 150, -20, false},
      {"rising", 1500, 15, 1500, 14.2f, false},
      {"into the ceiling", 1890, 15, 1900, -1.6f, false},  // probe 1990 -> 2004.2
  };
  // placeTank clears verticalSpeed, so each case sets its own speed afterwards; only
  // updateVertical runs, without a full frame.
  for (const Case& c : cases) {
    placeTank({0, c.y, 0});
    tank->verticalSpeed = c.v;
    dv::updateVertical(*tank, 125);
    EXPECT_NEAR(tank->position.y, c.yAfter, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(tank->verticalSpeed, c.vAfter) << c.what;
    EXPECT_EQ(tank->groundHit.hit != 0, c.onGround) << c.what;
  }
}

TEST_F(StageCollisionTest, FallsAtPointEightPerFrameToTwentyThenLandsAt124) {
  useStage("floor", floorAt(0));
  placeTank({0, 3000, 0});
  std::vector<float> speeds;
  // Dropping from 3000 takes about 156 frames: 25 to reach -20 (covering 260), then about 131 at
  // -20. That stays inside the 200-frame cap.
  for (int i = 0; i < 200 && !(tank->groundHit.hit && tank->verticalSpeed == 0.0f); ++i) {
    frame();
    speeds.push_back(tank->verticalSpeed);
  }
  ASSERT_GT(speeds.size(), 30u);
  EXPECT_EQ(speeds.back(), 0.0f);  // landed
  for (size_t k = 0; k + 1 < speeds.size(); ++k) {
    // Frame k is expected at -0.8 * (k + 1): 0.8 at frame 0, reaching -20 at frame 24 and staying
    // there.
    const float expected = std::fmax(-0.8f * float(k + 1), -20.0f);
    EXPECT_NEAR(speeds[k], expected, 1e-4f) << k;
  }
  // The frame before landing still falls at terminal speed, so landing goes from -20 straight to
  // 0.
  EXPECT_EQ(speeds[speeds.size() - 2], -20.0f);
  EXPECT_NEAR(tank->groundHit.position.y, 0.0f, 1e-3f);
  frame();  // the landing frame's own move still went down; now it stands
  EXPECT_NEAR(tank->position.y, 124.0f, 1e-3f);
  EXPECT_EQ(tank->verticalSpeed, 0.0f);
}

TEST_F(StageCollisionTest, JumpUnderALowCeilingReboundsAndFalls) {
  useStage("low_ceiling", join({floorAt(0), ceilingAt(260)}));
  placeTank({0, 124, 0});
  frame();
  hold(pf::KEY_SPACE);
  frame();
  releaseAll();
  bool rebounded = false;
  for (int i = 0; i < 40; ++i) {
    frame();
    // 160 is 100 below the ceiling at 260, just as the ceiling case of VerticalStep stops at 1900
    // under 2000.
    EXPECT_LE(tank->position.y, 160.0f + 1e-3f);  // the sphere never enters the ceiling
    if (tank->ceilingHit.hit && tank->verticalSpeed == -1.6f) rebounded = true;
  }
  EXPECT_TRUE(rebounded);
  EXPECT_NEAR(tank->position.y, 124.0f, 1e-3f);
}

class CollisionMoveTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    // Every move test starts with the tank at rest on a floor at 0, before its stage is loaded.
    placeTank({0, 124, 0});
  }
};

TEST_F(CollisionMoveTest, MovesAgainstAWall) {
  useStage("floor_wall", join({floorAt(0), wallFacing(WALL_AHEAD_Z, -110)}));  // wall at z = 110
  struct Case {
    const char* what;
    float startZ;
    pf::Vec3 move;
    pf::Vec3 expectedShift;
  };
  // At 0.35 radians, gz is about 8.6, which would carry a tank at z 5 to 13.6, past z 10 where its
  // sphere meets the wall.
  const float gx = 25.0f * std::cos(0.35f), gz = 25.0f * std::sin(0.35f);
  const Case cases[] = {
      {"free", 0, {10, 0, -10}, {10, 0, -10}},
      {"straight into the wall", 0, {0, 0, 25}, {0, 0, 0}},
      {"shallow angle glides along", 5, {gx, 0, gz}, {gx, 0, 0}},
      {"zero move while touching", 20, {0, 0, 0}, {0, 0, 0}},
      {"away from a touching wall", 20, {0, 0, -25}, {0, 0, -25}},
  };
  // In every case moveAttempt keeps the requested move. A blocked head-on move is refused whole
  // rather than cut short at z 10. A glancing one keeps its full x and drops only its z.
  for (const Case& c : cases) {
    placeTank({0, 124, c.startZ});
    const pf::Vec3 start = tank->position;
    dv::moveWithCollision(*tank, c.move);
    EXPECT_EQ(tank->position - start, c.expectedShift) << c.what;
    EXPECT_EQ(tank->moveAttempt, c.move) << c.what;
  }
}

TEST_F(CollisionMoveTest, RefusedWhenTheOnlySlideLeadsIntoAWallPointingBack) {
  // Driving (-10, 0, 20) into the wall at z = 110 slides toward -X; there a
  // second wall, facing (0.6, 0, 0.8), would step the tank back on both axes.
  const pf::Vec3 move{-10, 0, 20};
  // The second wall, 0.6x + 0.8z = -103, is 103 from the origin, so the tank starts clear of it.
  // After the slide to x -10 it is only 97 away, inside the sphere's 100.
  useStage("one_wall", join({floorAt(0), wallFacing(WALL_AHEAD_Z, -110)}));
  dv::moveWithCollision(*tank, move);
  EXPECT_EQ(tank->position, (pf::Vec3{-10, 124, 0}));  // alone, the wall lets it glide

  useStage("corner", join({floorAt(0), wallFacing(WALL_AHEAD_Z, -110), wallFacing({0.6f, 0, 0.8f}, -103)}));
  placeTank({0, 124, 0});
  dv::moveWithCollision(*tank, move);
  EXPECT_EQ(tank->position, (pf::Vec3{0, 124, 0}));
  EXPECT_GE(tank->slideCount, 2);
}

TEST_F(CollisionMoveTest, SlideAttemptsStopAfterFive) {
  useStage("floor", floorAt(0));
  tank->moveAttempt = {5, 0, 0};
  // Four attempts are already counted, so the next call is the fifth.
  tank->slideCount = 4;
  EXPECT_TRUE(dv::trySlide(*tank, {5, 0, 0}));  // the fifth attempt still moves
  EXPECT_EQ(tank->position.x, 5.0f);
  EXPECT_FALSE(dv::trySlide(*tank, {5, 0, 0}));  // the sixth is refused untested
  EXPECT_EQ(tank->position.x, 5.0f);
  // The refused sixth call is still counted.
  EXPECT_EQ(tank->slideCount, 6);
}

TEST_F(CollisionMoveTest, ContactPushMovesTheTankAndAZeroPushLeavesIt) {
  useStage("floor_wall", join({floorAt(0), wallFacing(WALL_AHEAD_Z, -110)}));
  placeTank({0, 124, 20});  // already touching the wall
  frame();
  // With no input and no push, a frame against the wall leaves z at 20.
  EXPECT_EQ(tank->position.z, 20.0f);
  tank->contactPush = {0, 0, -30};  // out of the wall
  frame();
  // The push (0, 0, -30) moves the tank 30 in one frame, from 20 to -10.
  EXPECT_EQ(tank->position.z, -10.0f);
  tank->contactPush = {30, 0, 0};
  frame();
  EXPECT_EQ(tank->position.x, 30.0f);
}

}  // namespace
}  // namespace tank_test
