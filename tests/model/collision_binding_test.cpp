// Collision queries through the game library: trees over an instance's
// triangles in world space, as it stood at the last setup or refresh.
#include <gtest/gtest.h>

#include <string>

#include "model/model_fixtures.h"
#include "platform/core/base/services.h"
#include "platform/core/collision/collision_tree.h"
#include "platform/platform.h"

namespace {

using pf::Vec3;

// Frame 0: a floor 200 x 200 at y = 0, facing up. Frame 1: a wall at x = 50.
const std::string kFloorAndWall =
    "Metasequoia Document\r\nFormat Text Ver 1.0\r\n"
    "Object \"floor\" {\r\n\tvertex 4 {\r\n"
    "\t\t-100 0 -100\r\n\t\t100 0 -100\r\n\t\t100 0 100\r\n\t\t-100 0 100\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t4 V(0 1 2 3)\r\n\t}\r\n}\r\n"
    "Object \"wall\" {\r\n\tvertex 4 {\r\n"
    "\t\t50 0 -100\r\n\t\t50 100 -100\r\n\t\t50 100 100\r\n\t\t50 0 100\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t4 V(0 1 2 3)\r\n\t}\r\n}\r\nEof\r\n";

// Keeps everything before the wall object, so the model has the floor as its only frame.
const std::string kFloorOnly = kFloorAndWall.substr(0, kFloorAndWall.find("Object \"wall\""));

void expectVec(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class ModelCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::releaseAllModels();
    model_ = pf::loadModel(fixtures::writeFile("collision/two.mqo", kFloorAndWall).c_str());
    ASSERT_GE(model_, 0);
  }
  void TearDown() override { pf::releaseAllModels(); }
  // A vertical segment from y = 500 down to y = -500 at (x, z), tested against one frame.
  pf::CollisionHit down(float x, float z, int frame = 0) {
    return pf::segmentTest(model_, frame, {x, 500, z}, {x, -500, z});
  }
  int model_ = -1;
};

TEST_F(ModelCollision, SegmentFollowsTheTransformOfTheLastSetupOrRefresh) {
  pf::setModelPosition(model_, {1000, 50, 0});
  pf::setupCollision(model_, 0, 4, 4, 4);
  pf::CollisionHit hit = down(1000, 10);
  ASSERT_NE(hit.hit, 0);
  expectVec(hit.position, {1000, 50, 10});
  expectVec(hit.normal, {0, 1, 0});
  // The floor quad is numbered as two triangles, 0 and 1, and either may take the hit.
  EXPECT_TRUE(hit.triangle == 0 || hit.triangle == 1);

  pf::setModelPosition(model_, {0, 0, 0});  // moved, not refreshed: the tree stays
  EXPECT_NE(down(1000, 10).hit, 0);
  // The old tree still lies at x = 1000, so nothing is found at the origin.
  EXPECT_EQ(down(0, 10).hit, 0);

  pf::setModelScale(model_, {2, 2, 2});
  pf::refreshCollision(model_, 0);
  // After the refresh the tree follows both the reset position and the new scale, so x = 1000
  // misses and the doubled floor reaches to plus or minus 200.
  EXPECT_EQ(down(1000, 10).hit, 0);
  hit = down(150, -150);
  ASSERT_NE(hit.hit, 0);
  expectVec(hit.position, {150, 0, -150});
}

TEST_F(ModelCollision, RotatedInstanceTurnsItsNormals) {
  // A half turn about Z puts the floor upside down, so its reported normal must point down.
  pf::setModelRotation(model_, {0, 0, 3.14159265f});  // upside down
  pf::setupCollision(model_, 0, 2, 2, 2);
  const pf::CollisionHit hit = down(20, 20);
  ASSERT_NE(hit.hit, 0);
  expectVec(hit.normal, {0, -1, 0});
}

TEST_F(ModelCollision, WholeModelNumbersTrianglesAcrossFrames) {
  // One tree over both frames numbers triangles frame by frame, so the wall's two follow the
  // floor's two.
  pf::setupCollision(model_, pf::WHOLE_MODEL, 3, 3, 3);
  // Sideways through the wall (file x = 50 stays x = 50).
  const Vec3 from{0, 50, 20}, to{100, 50, 20};
  const pf::CollisionHit whole = pf::segmentTest(model_, pf::WHOLE_MODEL, from, to);
  const pf::CollisionHit wall = pf::segmentTest(model_, 1, from, to);
  ASSERT_NE(whole.hit, 0);
  ASSERT_NE(wall.hit, 0);
  // The same wall triangle comes back 2 higher through the whole model than through frame 1 alone.
  EXPECT_EQ(whole.triangle, wall.triangle + 2);
  expectVec(whole.position, {50, 50, 20});
  // Frame 0 is only the floor, which this horizontal segment at y = 50 never reaches.
  EXPECT_EQ(pf::segmentTest(model_, 0, from, to).hit, 0);

  // A ball in the corner touches both frames.
  const std::vector<pf::SphereHit> all = pf::sphereTest(model_, pf::WHOLE_MODEL, {45, 5, 0}, 10);
  ASSERT_FALSE(all.empty());
  // Hits come in strictly ascending triangle order, so none is reported twice.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].triangle, all[i].triangle);
  EXPECT_LT(all.front().triangle, 2);
  EXPECT_GE(all.back().triangle, 2);
  // Queried alone, frame 1 numbers its triangles from 0, so all stay below 2.
  for (const pf::SphereHit& h : pf::sphereTest(model_, 1, {45, 5, 0}, 10)) EXPECT_LT(h.triangle, 2);
}

TEST_F(ModelCollision, QueriesPrepareAFrameThatWasNeverSetUp) {
  // No setup in this test: the first query builds frame 0's tree at the default transform.
  const pf::CollisionHit hit = down(-30, 40);
  ASSERT_NE(hit.hit, 0);
  expectVec(hit.position, {-30, 0, 40});
  // Frame 1 is prepared the same way: a ball far above misses, one touching the wall hits.
  EXPECT_EQ(pf::sphereTest(model_, 1, {0, 300, 0}, 10).size(), 0u);
  EXPECT_FALSE(pf::sphereTest(model_, 1, {50, 50, 0}, 1).empty());
}

TEST_F(ModelCollision, OneFrameModelAnswersTheWholeModelFromFrameZero) {
  const int floor = pf::loadModel(fixtures::writeFile("collision/floor.mqo", kFloorOnly).c_str());
  ASSERT_EQ(pf::frameCount(floor), 1);
  pf::setModelPosition(floor, {0, -20, 0});
  pf::setupCollision(floor, 0, 64, 2, 64);
  // With one frame the whole model answers from frame 0, so refreshing frame 0 moves the
  // whole-model hit from -20 to 30.
  const pf::CollisionHit hit = pf::segmentTest(floor, pf::WHOLE_MODEL, {5, 100, 5}, {5, -100, 5});
  ASSERT_NE(hit.hit, 0);
  EXPECT_NEAR(hit.position.y, -20.0f, 1e-4f);
  pf::setModelPosition(floor, {0, 30, 0});
  pf::refreshCollision(floor, 0);
  EXPECT_NEAR(pf::segmentTest(floor, pf::WHOLE_MODEL, {5, 100, 5}, {5, -100, 5}).position.y, 30.0f, 1e-4f);
}

}  // namespace

namespace {

// Moving instances keep their tree in model space and map each query through
// the transform; the answers must equal a world-space scan of the same triangles.
TEST(ModelCollisionMapped, RotatedScaledInstanceAnswersLikeItsWorldTriangles) {
  pf::releaseAllModels();
  const int model = pf::loadModel(fixtures::writeFile("collision/mapped.mqo", kFloorAndWall).c_str());
  ASSERT_GE(model, 0);
  struct Pose { Vec3 position, scale, angles; };
  const Pose poses[] = {
      {{300, -20, 700}, {1, 1, 1}, {0, 0.7f, 0}},
      {{-50, 400, 10}, {2.5f, 2.5f, 2.5f}, {0.3f, -1.2f, 0.4f}},
      {{0, 0, 0}, {1, 3, 1}, {0, 0.5f, 0}},  // non-uniform: world-space fallback
  };
  for (const Pose& pose : poses) {
    pf::setModelPosition(model, pose.position);
    pf::setModelScale(model, pose.scale);
    pf::setModelRotation(model, pose.angles);
    pf::refreshCollision(model, pf::WHOLE_MODEL);
    std::vector<pf::CollisionTriangle> world;
    // The reference triangles are the file's quads pushed through the same model matrix, each
    // split into (0, 1, 2) and (0, 2, 3).
    const pf::Mat4 m = pf::modelMatrix(model);
    const pf::Vec3 corners[2][4] = {{{-100, 0, 100}, {100, 0, 100}, {100, 0, -100}, {-100, 0, -100}},
                                    {{50, 0, 100}, {50, 100, 100}, {50, 100, -100}, {50, 0, -100}}};
    // Corner order differs from the file, so triangle numbers are not compared, only the hit, its
    // position and its normal.
    for (const auto& quad : corners) {
      const Vec3 q[4] = {pf::transform(quad[0], m), pf::transform(quad[1], m), pf::transform(quad[2], m),
                         pf::transform(quad[3], m)};
      world.push_back({q[0], q[1], q[2]});
      world.push_back({q[0], q[2], q[3]});
    }
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // A fixed linear congruential sequence; the top 24 bits map to [-700, 700), so a shifted
      // state of 2^23 gives 0.
      return float(seed >> 8) / float(1u << 24) * 1400.0f - 700.0f;
    };
    for (int i = 0; i < 500; ++i) {
      const Vec3 a{next(), next(), next()}, b{next(), next(), next()};
      const pf::CollisionHit got = pf::segmentTest(model, pf::WHOLE_MODEL, a, b);
      const pf::CollisionHit want = pf::segmentBruteForce(world, a, b);
      // Hit or miss must agree exactly, while positions may differ by up to 0.05 because the tree
      // answers in model space and maps the result back.
      ASSERT_EQ(got.hit != 0, want.hit != 0) << "segment " << i;
      if (want.hit) {
        expectVec(got.position, want.position, 0.05f);
        expectVec(got.normal, want.normal, 1e-3f);
      }
      // Centres keep y within plus or minus 140, so spheres of radius 150 often reach the floor;
      // only the count of touched triangles is compared.
      const Vec3 c{next(), next() * 0.2f, next()};
      const std::vector<pf::SphereHit> gotS = pf::sphereTest(model, pf::WHOLE_MODEL, c, 150.0f);
      const std::vector<pf::SphereHit> wantS = pf::sphereBruteForce(world, c, 150.0f);
      ASSERT_EQ(gotS.size(), wantS.size()) << "sphere " << i;
    }
  }
  pf::releaseAllModels();
}

}  // namespace
