// Model handles: instances over shared data, and their transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model_fixtures.h"
#include "platform/core/base/services.h"
#include "platform/core/model/model_store.h"
#include "platform/platform.h"

namespace {

using pf::Vec3;

// Two objects of one triangle each, so every load of this document has two frames. The second
// object is the first moved one unit along the file's Z.
const std::string kTwoObjects =
    "Metasequoia Document\r\nFormat Text Ver 1.0\r\n"
    "Object \"a\" {\r\n\tvertex 3 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t0 1 0\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\n"
    "Object \"b\" {\r\n\tvertex 3 {\r\n\t\t0 0 1\r\n\t\t1 0 1\r\n\t\t0 1 1\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2)\r\n\t}\r\n}\r\nEof\r\n";

// Compares each component within a tolerance so float rounding in matrix products does not fail
// exact checks. The 1e-5 default suits unit-sized results; callers pass a wider tolerance for
// scaled and moved points.
void expectVec(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every test starts and ends with the model store empty. SetUp writes the shared document into the
// scratch folder and keeps its path for the loads.
class ModelInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    // Released before loading so each test counts handles from an empty store, however the
    // previous test ended.
    pf::releaseAllModels();
    path_ = fixtures::writeFile("instances/two.mqo", kTwoObjects);
  }
  void TearDown() override { pf::releaseAllModels(); }
  std::string path_;
};

// Two loads of one path must give distinct handles whose instances point at the same data, while
// transforms stay per instance: moving a leaves b at the origin. After releaseAllModels, both
// lookups report an unknown handle, as nullptr and as zero frames.
TEST_F(ModelInstances, EachLoadIsANewInstanceOverSharedData) {
  const int a = pf::loadModel(path_.c_str());
  const int b = pf::loadModel(path_.c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(pf::frameCount(a), 2);
  ASSERT_NE(pf::findModelInstance(a), nullptr);
  EXPECT_EQ(pf::findModelInstance(a)->data, pf::findModelInstance(b)->data);
  pf::setModelPosition(a, {1, 2, 3});
  expectVec(pf::modelPosition(a), {1, 2, 3});
  expectVec(pf::modelPosition(b), {0, 0, 0});
  pf::releaseAllModels();
  EXPECT_EQ(pf::findModelInstance(a), nullptr);
  EXPECT_EQ(pf::frameCount(a), 0);
}

// Only one model is loaded, so -1, 7 and 123456 are expected to name nothing. Every setter must
// then do nothing, and every query must return its empty value: zero frames, the origin, no hit,
// no sphere results and -1 from attachAnimation.
TEST_F(ModelInstances, InvalidHandlesAndFramesDoNothing) {
  const int model = pf::loadModel(path_.c_str());
  for (int h : {-1, 7, 123456}) {
    pf::setModelPosition(h, {1, 1, 1});
    pf::setModelScale(h, {2, 2, 2});
    pf::setModelRotation(h, {1, 0, 0});
    pf::setModelAxes(h, {1, 0, 0}, {0, 1, 0}, 0);
    pf::setupCollision(h, 0, 2, 2, 2);
    pf::refreshCollision(h, 0);
    pf::detachAnimation(h, 0);
    pf::setAnimationTime(h, 0, 3);
    EXPECT_EQ(pf::frameCount(h), 0);
    expectVec(pf::modelPosition(h), {0, 0, 0});
    EXPECT_EQ(pf::segmentTest(h, 0, {0, 0, -5}, {0, 0, 5}).hit, 0);
    EXPECT_TRUE(pf::sphereTest(h, -1, {0, 0, 0}, 10).empty());
    EXPECT_EQ(pf::attachAnimation(h, 0), -1);
    EXPECT_EQ(pf::animationTotalTime(h, 0), 0.0f);
    EXPECT_EQ(pf::findModelInstance(h), nullptr);
  }
  // The model has frames 0 and 1, so 2 is one past the end, -2 is negative and 1000 is far beyond.
  // A segment at (0.2, 0.2) would cross either triangle if the index were clamped, so a zero hit
  // shows the index is rejected.
  for (int frame : {2, -2, 1000}) {
    pf::setupCollision(model, frame, 2, 2, 2);
    pf::refreshCollision(model, frame);
    const pf::CollisionHit hit = pf::segmentTest(model, frame, {0.2f, 0.2f, -5}, {0.2f, 0.2f, 5});
    EXPECT_EQ(hit.hit, 0);
    expectVec(hit.position, {0, 0, 0});
    EXPECT_TRUE(pf::sphereTest(model, frame, {0, 0, 0}, 10).empty());
  }
  // Nothing was attached, so the total time for index 0 is zero, and detaching index 4 must not
  // fail.
  EXPECT_EQ(pf::animationTotalTime(model, 0), 0.0f);
  pf::detachAnimation(model, 4);
}

// Independent reference: the three turns and the moves written out.
Vec3 referenceTransform(Vec3 p, Vec3 s, Vec3 a, Vec3 t) {
  // The order matters: scale, then the turn about X, then Y, then Z, then the move. Swapping turns
  // changes the result for the non-zero angles used below.
  p = {p.x * s.x, p.y * s.y, p.z * s.z};
  p = {p.x, p.y * std::cos(a.x) - p.z * std::sin(a.x), p.y * std::sin(a.x) + p.z * std::cos(a.x)};
  // With this sign convention a positive angle about Y turns +Z toward +X.
  p = {p.x * std::cos(a.y) + p.z * std::sin(a.y), p.y, -p.x * std::sin(a.y) + p.z * std::cos(a.y)};
  // The turn about Z comes last, so for angles (0, 0, pi/2) the point (1, 0, 0) ends at (0, 1, 0).
  p = {p.x * std::cos(a.z) - p.y * std::sin(a.z), p.x * std::sin(a.z) + p.y * std::cos(a.z), p.z};
  return p + t;
}

// The unit axes and one general point must match the reference. The tolerance is 1e-4 because the
// outputs reach about 10 in size after scale and move.
TEST_F(ModelInstances, MatrixScalesThenTurnsAboutXYZThenMoves) {
  const int m = pf::loadModel(path_.c_str());
  const Vec3 scale{2, 3, 4}, angles{0.3f, -0.7f, 1.1f}, position{5, 6, 7};
  pf::setModelScale(m, scale);
  pf::setModelRotation(m, angles);
  pf::setModelPosition(m, position);
  for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{-2, 5, 0.5f}})
    expectVec(pf::transform(p, pf::modelMatrix(m)), referenceTransform(p, scale, angles, position), 1e-4f);
  // Translation is stored in row 3, so the Y position 6 appears at m[3][1] exactly, with no
  // rounding.
  EXPECT_EQ(pf::findModelInstance(m)->world.m[3][1], 6.0f);
}

// The first argument to setModelAxes becomes local +Z, so passing -d turns local -Z along d. The
// (-40, 0, 3) case shows the direction need not be unit length. The three checks below pin down no
// roll, an upright top and a right-handed result.
TEST_F(ModelInstances, AxesTurnLocalMinusZAlongTheDirection) {
  const int m = pf::loadModel(path_.c_str());
  for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{-1, 0, -1}, Vec3{0.3f, 0.5f, -0.8f},
                 Vec3{-40, 0, 3}}) {
    pf::setModelAxes(m, -d, {0, 1, 0}, 0);
    const pf::Mat4 w = pf::modelMatrix(m);
    expectVec(pf::transformDirection({0, 0, -1}, w), pf::normalize(d));
    const Vec3 x = pf::transformDirection({1, 0, 0}, w), y = pf::transformDirection({0, 1, 0}, w);
    EXPECT_NEAR(x.y, 0.0f, 1e-6f);                                     // no roll: the side axis stays level
    EXPECT_GT(y.y, 0.0f);                                              // and the top stays up
    expectVec(pf::cross(x, y), pf::transformDirection({0, 0, 1}, w));  // a rotation, not a mirror
  }
  // Facing +Z, the model's right (+X) turns to -X.
  pf::setModelAxes(m, {0, 0, -1}, {0, 1, 0}, 0);
  expectVec(pf::transformDirection({1, 0, 0}, pf::modelMatrix(m)), {-1, 0, 0});
  // The twist turns about local Z first.
  pf::setModelAxes(m, {0, 0, 1}, {0, 1, 0}, 1.5707963f);
  // With +Z given as (0, 0, 1) and up as +Y, the alignment is the identity. Only the quarter-turn
  // twist remains, taking (1, 0, 0) to (0, 1, 0).
  expectVec(pf::transformDirection({1, 0, 0}, pf::modelMatrix(m)), {0, 1, 0});
  // Scale and position apply around the axes.
  pf::setModelScale(m, {2, 2, 2});
  pf::setModelPosition(m, {1, 2, 3});
  pf::setModelAxes(m, {-1, 0, 0}, {0, 1, 0}, 0);
  // Traced: (0, 0, -1) scaled by 2 is (0, 0, -2). Local -Z now points along +X, giving (2, 0, 0),
  // and the move by (1, 2, 3) gives (3, 2, 3). Scale and position set before the axes call survive
  // it.
  expectVec(pf::transform({0, 0, -1}, pf::modelMatrix(m)), {3, 2, 3});
}

// A zero forward, a forward parallel to up, and a zero up must each still yield three finite unit
// rows. The later part checks that setModelRotation and setModelAxes override each other, with the
// last call deciding the matrix.
TEST_F(ModelInstances, DegenerateAxesStayFiniteAndModesReplaceEachOther) {
  const int m = pf::loadModel(path_.c_str());
  for (auto [z, y] :
       {std::pair<Vec3, Vec3>{{0, 0, 0}, {0, 1, 0}}, {{0, 3, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}}}) {
    pf::setModelAxes(m, z, y, 0.5f);
    const pf::Mat4 w = pf::modelMatrix(m);
    for (int r = 0; r < 3; ++r) {
      const Vec3 row{w.m[r][0], w.m[r][1], w.m[r][2]};
      ASSERT_TRUE(pf::isFinite(row));
      EXPECT_NEAR(pf::length(row), 1.0f, 1e-5f);
    }
  }
  pf::setModelAxes(m, {1, 0, 0}, {0, 1, 0}, 0);
  pf::setModelRotation(m, {0, 0, 0});
  // The zero Euler angles replace the axes set just before, so +Z stays +Z.
  expectVec(pf::transformDirection({0, 0, 1}, pf::modelMatrix(m)), {0, 0, 1});
  pf::setModelAxes(m, {1, 0, 0}, {0, 1, 0}, 0);
  // The axes call again replaces the angles, and +Z follows the given (1, 0, 0).
  expectVec(pf::transformDirection({0, 0, 1}, pf::modelMatrix(m)), {1, 0, 0});
}

}  // namespace
