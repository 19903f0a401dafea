// The stage as the game's collision queries see it: level ground where
// enemies land and the tank starts, a rim the tank cannot cross, ramps it can
// climb, and a room that catches everything that leaves the table.
#include <cmath>

#include <gtest/gtest.h>

#include "assets/asset_paths.h"
#include "platform/core/base/services.h"
#include "platform/platform.h"

namespace {

using namespace assets_test;
using pf::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kTankRadius = 100.0f, kTankClearance = 124.0f;

class Stage : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_ = pf::loadModel(runPath("model/table_BIG.mqo").c_str());
    ASSERT_NE(stage_, -1);
    pf::setupCollision(stage_, 0, 64, 2, 64);
  }
  void TearDown() override { pf::releaseAllModels(); }

  pf::CollisionHit down(float x, float z, float from = 5000.0f) {
    return pf::segmentTest(stage_, pf::WHOLE_MODEL, {x, from, z}, {x, -5000, z});
  }
  // The tank's sphere resting on the ground below (x, z) touches nothing.
  void expectTankFits(float x, float z, const char* where) {
    pf::CollisionHit g = down(x, z);
    ASSERT_TRUE(g.hit) << where << " " << x << "," << z;
    Vec3 centre{x, g.position.y + kTankClearance, z};
    EXPECT_TRUE(pf::sphereTest(stage_, pf::WHOLE_MODEL, centre, kTankRadius).empty()) << where << " " << x << "," << z;
  }
  int stage_ = -1;
};

TEST_F(Stage, LevelGroundAtTheOriginAndTheStartPoint) {
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3000, 0, 3000}}) {
    pf::CollisionHit g = down(p.x, p.z);
    ASSERT_TRUE(g.hit);
    EXPECT_NEAR(g.position.y, 0.0f, 0.5f);
    EXPECT_NEAR(g.normal.y, 1.0f, 1e-4f);
  }
}

TEST_F(Stage, ClearLevelCircleAroundTheSpawnPoint) {
  for (float r : {0.0f, 500.0f, 1000.0f, 1500.0f})
    for (int i = 0; i < 32; ++i) {
      float a = 2 * kPi * float(i) / 32;
      float x = r * std::cos(a), z = r * std::sin(a);
      EXPECT_NEAR(down(x, z).position.y, 0.0f, 0.5f) << x << "," << z;
      expectTankFits(x, z, "spawn circle");
    }
  // Nothing hangs over the spawn point up to where enemies appear.
  EXPECT_FALSE(pf::segmentTest(stage_, pf::WHOLE_MODEL, {0, 2000, 0}, {0, 10, 0}).hit);
}

TEST_F(Stage, ClearPathFromTheStartPointToTheOrigin) {
  for (int i = 0; i <= 60; ++i) {
    float k = 3000.0f * float(i) / 60.0f;
    expectTankFits(k, k, "start path");
    EXPECT_NEAR(down(k, k).position.y, 0.0f, 0.5f);
  }
}

TEST_F(Stage, TheRimStandsHigherThan600AlongAllFourEdges) {
  for (int edge = 0; edge < 4; ++edge)
    for (int i = 0; i <= 20; ++i) {
      float along = -7400.0f + 740.0f * float(i);
      Vec3 dir = edge == 0 ? Vec3{1, 0, 0} : edge == 1 ? Vec3{-1, 0, 0} : edge == 2 ? Vec3{0, 0, 1} : Vec3{0, 0, -1};
      Vec3 side = edge < 2 ? Vec3{0, 0, along} : Vec3{along, 0, 0};
      // A level line at 650 from inside the table meets the rim's inner face.
      Vec3 from = side + dir * 7000.0f + Vec3{0, 650, 0};
      pf::CollisionHit wall = pf::segmentTest(stage_, pf::WHOLE_MODEL, from, from + dir * 1200.0f);
      ASSERT_TRUE(wall.hit) << edge << " " << along;
      EXPECT_NEAR(pf::dot(wall.normal, dir), -1.0f, 1e-3f) << edge << " " << along;
      // Its top is well above what a jump reaches.
      Vec3 top = side + dir * 7650.0f;
      EXPECT_GT(down(top.x, top.z).position.y, 600.0f) << edge << " " << along;
    }
}

struct Ramp {
  const char* name;
  float footX, topX, z, height;  // the ramp climbs along x from the foot to the top edge
};
const Ramp kRamps[] = {{"ramp onto the atlas", -2000, -3000, 3900, 300}, {"ramp onto the crate", 1800, 3300, -4400, 500}};

TEST_F(Stage, RampsLeadOntoRaisedSurfacesNoSteeperThan20Degrees) {
  const float maxSlope = std::cos(20.0f * kPi / 180.0f);
  for (const Ramp& r : kRamps) {
    float dir = r.topX > r.footX ? 1.0f : -1.0f;
    float previous = -1.0f;
    // From 400 before the foot, up the ramp, and 400 onto the raised surface.
    for (float x = r.footX - 400 * dir; (x - (r.topX + 400 * dir)) * dir <= 0; x += 50 * dir) {
      pf::CollisionHit g = down(x, r.z);
      ASSERT_TRUE(g.hit) << r.name << " at " << x;
      EXPECT_GE(g.normal.y, maxSlope) << r.name << " at " << x;
      EXPECT_GE(g.position.y, previous - 0.5f) << r.name << " at " << x;
      previous = g.position.y;
      expectTankFits(x, r.z, r.name);
    }
    EXPECT_NEAR(previous, r.height, 1.0f) << r.name;
  }
}

TEST_F(Stage, EveryShotFromTheTableMeetsTheStage) {
  for (int i = 0; i < 64; ++i) {
    float yaw = 2 * kPi * float(i) / 64, pitch = float(i % 4) * 10.0f * kPi / 180.0f;
    Vec3 dir{std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)};
    Vec3 from{0, 200, 0};
    EXPECT_TRUE(pf::segmentTest(stage_, pf::WHOLE_MODEL, from, from + dir * 25000.0f).hit) << i;
  }
}

TEST_F(Stage, TheRoomFacesInward) {
  pf::CollisionHit floor = down(10000, 10000);
  ASSERT_TRUE(floor.hit);
  EXPECT_NEAR(floor.position.y, -3000.0f, 0.5f);
  EXPECT_NEAR(floor.normal.y, 1.0f, 1e-4f);
  pf::CollisionHit wall = pf::segmentTest(stage_, pf::WHOLE_MODEL, {0, 0, 10000}, {0, 0, 20000});
  ASSERT_TRUE(wall.hit);
  EXPECT_NEAR(wall.position.z, 14000.0f, 0.5f);
  EXPECT_NEAR(wall.normal.z, -1.0f, 1e-4f);
  pf::CollisionHit ceiling = pf::segmentTest(stage_, pf::WHOLE_MODEL, {0, 2000, 0}, {0, 20000, 0});
  ASSERT_TRUE(ceiling.hit);
  EXPECT_NEAR(ceiling.position.y, 9000.0f, 0.5f);
  EXPECT_NEAR(ceiling.normal.y, -1.0f, 1e-4f);
}

}  // namespace
