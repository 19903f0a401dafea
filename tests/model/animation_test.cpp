// Motions beside a .pmd model: attaching, timing, posing and skinning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model_fixtures.h"
#include "platform/core/base/services.h"
#include "platform/core/model/model_store.h"
#include "platform/core/model/pose.h"
#include "platform/platform.h"

namespace {

using pf::Vec3;

constexpr float kQuarter = 1.5707963f;

void expectVec(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class ModelAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::releaseAllModels();
    path_ = fixtures::writeFile("anim/rig.pmd", fixtures::pmdBytes(fixtures::twoBoneRig()).data);
    // 000: the arm turns a quarter about Z by frame 10; the root slides to z = 5 by 20.
    fixtures::writeFile("anim/rig000.vmd", fixtures::vmdBytes({{"arm", 10, {}, fixtures::aboutZ(kQuarter)},
                                                               {"root", 20, {0, 0, 5}, {}},
                                                               {"arm", 0, {}, {}},
                                                               {"root", 0, {}, {}},
                                                               {"unknown bone", 30, {}, {}}})
                                               .data);
    // 001: the root stands at x = 3 throughout 40 frames.
    fixtures::writeFile("anim/rig001.vmd",
                        fixtures::vmdBytes({{"root", 0, {3, 0, 0}, {}}, {"root", 40, {3, 0, 0}, {}}}).data);
    model_ = pf::loadModel(path_.c_str());
    ASSERT_GE(model_, 0);
  }
  void TearDown() override { pf::releaseAllModels(); }
  const pf::ModelInstance& view() const { return *pf::findModelInstance(model_); }
  std::string path_;
  int model_ = -1;
};

TEST_F(ModelAnimation, AttachFindsTheNumberedMotionBesideTheModel) {
  EXPECT_EQ(pf::attachAnimation(model_, 0), 0);
  EXPECT_EQ(pf::attachAnimation(model_, 1), 1);
  EXPECT_EQ(pf::attachAnimation(model_, 2), -1);  // no rig002.vmd
  EXPECT_EQ(pf::attachAnimation(model_, -1), -1);
  EXPECT_FLOAT_EQ(pf::animationTotalTime(model_, 0), 30.0f);  // the last key, whatever its bone
  EXPECT_FLOAT_EQ(pf::animationTotalTime(model_, 1), 40.0f);
  pf::detachAnimation(model_, 0);
  EXPECT_EQ(pf::animationTotalTime(model_, 0), 0.0f);
  EXPECT_EQ(pf::attachAnimation(model_, 0), 0);  // the freed slot is taken again
  EXPECT_EQ(pf::attachAnimation(model_, 0), 2);  // the same motion twice is fine

  const std::string mqo =
      fixtures::writeFile("anim/box.mqo", "Metasequoia Document\r\nFormat Text Ver 1.0\r\nEof\r\n");
  fixtures::writeFile("anim/box000.vmd", fixtures::vmdBytes({{"root", 5, {}, {}}}).data);
  EXPECT_EQ(pf::attachAnimation(pf::loadModel(mqo.c_str()), 0), -1);  // only .pmd models animate
}

TEST_F(ModelAnimation, SkinsTwoBonesAtAKeyFrame) {
  const int a = pf::attachAnimation(model_, 0);
  const uint64_t before = view().poseVersion;
  pf::setAnimationTime(model_, a, 10);
  EXPECT_GT(view().poseVersion, before);
  ASSERT_EQ(view().posedPositions.size(), 1u);
  const std::vector<Vec3>& p = view().posedPositions[0];
  const std::vector<Vec3>& n = view().posedNormals[0];
  ASSERT_EQ(p.size(), 4u);
  ASSERT_EQ(n.size(), 4u);
  // Root moved halfway to z = 5; the arm turned a quarter about its head (0, 1, 0).
  expectVec(p[0], {1, 0, 2.5f});        // root only
  expectVec(p[1], {0.5f, 1.5f, 2.5f});  // half (1, 1, 2.5), half (0, 2, 2.5)
  expectVec(p[2], {-1, 1, 2.5f});       // arm only
  expectVec(p[3], {0, 0, 2.5f});        // weight 0 on the root
  expectVec(n[2], {0, 0, -1});
  expectVec(n[3], {0, 1, 0});
  // The rest data is untouched.
  expectVec(view().data->frames[0].positions[2], {0, 2, 0});
}

TEST_F(ModelAnimation, LinearKeysInterpolateBetweenFrames) {
  const int a = pf::attachAnimation(model_, 0);
  pf::setAnimationTime(model_, a, 5);
  const float h = std::sqrt(0.5f);
  expectVec(view().posedPositions[0][2], {-h, 1 + h, 1.25f});
  pf::setAnimationTime(model_, a, 100);  // past the end: the last keys hold
  expectVec(view().posedPositions[0][2], {-1, 1, 5});
  pf::setAnimationTime(model_, a, -3);  // before the start: the first keys
  expectVec(view().posedPositions[0][2], {0, 2, 0});
}

TEST_F(ModelAnimation, TheAttachmentTimedLastPosesAndDetachFallsBack) {
  const int walk = pf::attachAnimation(model_, 0);
  const int stand = pf::attachAnimation(model_, 1);
  pf::setAnimationTime(model_, walk, 10);
  pf::setAnimationTime(model_, stand, 0);
  expectVec(view().posedPositions[0][0], {4, 0, 0});
  pf::setAnimationTime(model_, walk, 10);
  expectVec(view().posedPositions[0][0], {1, 0, 2.5f});
  pf::detachAnimation(model_, walk);
  expectVec(view().posedPositions[0][0], {4, 0, 0});
  const uint64_t version = view().poseVersion;
  pf::detachAnimation(model_, stand);
  EXPECT_TRUE(view().posedPositions.empty());
  EXPECT_GT(view().poseVersion, version);

  const int other = pf::loadModel(path_.c_str());  // another instance keeps its own state
  pf::setAnimationTime(model_, pf::attachAnimation(model_, 0), 10);
  EXPECT_TRUE(pf::findModelInstance(other)->posedPositions.empty());
}

TEST_F(ModelAnimation, CollisionSeesThePose) {
  const Vec3 from{0, 0.3f, 1}, to{0, 0.3f, 10};
  pf::setupCollision(model_, 0, 2, 2, 2);
  EXPECT_EQ(pf::segmentTest(model_, 0, from, to).hit, 0);  // the rest pose lies at z = 0
  pf::setAnimationTime(model_, pf::attachAnimation(model_, 0), 10);
  pf::refreshCollision(model_, 0);
  const pf::CollisionHit hit = pf::segmentTest(model_, 0, from, to);
  ASSERT_NE(hit.hit, 0);
  EXPECT_NEAR(hit.position.z, 2.5f, 1e-4f);
}

// Instances of one file share the rest pose's tree; a posed one answers from
// its own pose, and goes back to the rest pose when its animation ends.
TEST_F(ModelAnimation, InstancesOfOneFileShareOnlyTheRestPose) {
  const Vec3 from{0, 0.3f, 1}, to{0, 0.3f, 10};
  const int resting = pf::loadModel(path_.c_str());
  pf::setupCollision(resting, 0, 2, 2, 2);
  pf::setupCollision(model_, 0, 2, 2, 2);
  const int walk = pf::attachAnimation(model_, 0);
  pf::setAnimationTime(model_, walk, 10);
  pf::refreshCollision(model_, 0);
  const int late = pf::loadModel(path_.c_str());  // set up while another instance is posed
  pf::setupCollision(late, 0, 2, 2, 2);
  EXPECT_NE(pf::segmentTest(model_, 0, from, to).hit, 0);
  EXPECT_EQ(pf::segmentTest(resting, 0, from, to).hit, 0);
  EXPECT_EQ(pf::segmentTest(late, 0, from, to).hit, 0);
  pf::detachAnimation(model_, walk);
  pf::refreshCollision(model_, 0);
  EXPECT_EQ(pf::segmentTest(model_, 0, from, to).hit, 0);
}

// Reference for the easing curve: plain bisection in double precision.
double referenceEase(double x1, double y1, double x2, double y2, double s) {
  auto bez = [](double a, double b, double u) {
    return 3 * (1 - u) * (1 - u) * u * a + 3 * (1 - u) * u * u * b + u * u * u;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 80; ++i) {
    const double mid = (lo + hi) / 2;
    (bez(x1, x2, mid) < s ? lo : hi) = mid;
  }
  return bez(y1, y2, (lo + hi) / 2);
}

TEST(Pose, BezierEasingMatchesAReference) {
  EXPECT_NEAR(pf::bezierEase(0.1f, 0.6f, 0.3f, 0.9f, 0.275f), 0.6875f, 1e-5f);
  const float curves[][4] = {{0.5f, 0.1f, 0.8f, 0.9f}, {1, 0, 0, 1}, {0, 1, 1, 0}, {0.9f, 0.2f, 0.95f, 0.3f}};
  for (const auto& c : curves)
    for (float s : {0.0f, 0.05f, 0.3f, 0.5f, 0.77f, 1.0f})
      EXPECT_NEAR(pf::bezierEase(c[0], c[1], c[2], c[3], s), referenceEase(c[0], c[1], c[2], c[3], s), 1e-4)
          << c[0] << " " << c[2] << " at " << s;
  EXPECT_FLOAT_EQ(pf::bezierEase(0.2f, 0.2f, 0.7f, 0.7f, 0.37f), 0.37f);  // linear
}

TEST(Pose, EachChannelReadsItsOwnRowAndTheLaterKey) {
  pf::BoneTrack track;
  track.keys.resize(2);
  track.keys[1].frame = 10;
  track.keys[1].translation = {10, 10, 10};
  uint8_t* b = track.keys[1].interpolation;
  // Rows: X linear, Y and Z eased; row 0's Z.x1 byte left as junk (0).
  const uint8_t rows[3][4] = {{20, 20, 107, 107}, {64, 10, 100, 120}, {100, 5, 110, 60}};
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 4; ++p) b[16 * c + 4 * p] = rows[c][p];
  b[2] = 0;
  pf::Vec3 t;
  pf::Quat q;
  pf::evaluateTrack(track, 3, t, q);
  EXPECT_NEAR(t.x, 3.0f, 1e-4f);
  EXPECT_NEAR(t.y, 10 * referenceEase(64 / 127.0, 10 / 127.0, 100 / 127.0, 120 / 127.0, 0.3), 1e-3);
  EXPECT_NEAR(t.z, 10 * referenceEase(100 / 127.0, 5 / 127.0, 110 / 127.0, 60 / 127.0, 0.3), 1e-3);
}

TEST(Pose, SlerpTakesTheShorterArc) {
  const pf::Quat a = fixtures::aboutZ(0.2f), b = fixtures::aboutZ(1.0f);
  const pf::Quat flipped{-b.x, -b.y, -b.z, -b.w};
  for (pf::Quat end : {b, flipped}) {
    pf::Quat q = pf::slerp(a, end, 0.5f);
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    const pf::Quat want = fixtures::aboutZ(0.6f);
    EXPECT_NEAR(q.z, want.z, 1e-5f);
    EXPECT_NEAR(q.w, want.w, 1e-5f);
  }
}

}  // namespace
