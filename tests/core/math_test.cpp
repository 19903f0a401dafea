// The vector maths the game's aim, movement and collision build on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/base/math.h"

namespace {

using pf::Mat4;
using pf::Vec3;

void expectNear(Vec3 got, Vec3 want, float tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

const Vec3 kPoints[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -2, 5}, {-7.5f, 0.25f, -1}};
const float kAngles[] = {0.0f, 0.3f, -0.5235988f, 1.5707964f, 2.3561945f, 6.2831855f, -4.0f};

// Row vectors: p * R, with R laid out as math.h describes.
TEST(Rotation, AboutZMapsAsDocumented) {
  for (float a : kAngles)
    for (Vec3 p : kPoints) {
      const float c = std::cos(a), s = std::sin(a);
      const Vec3 want{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
      const Vec3 got = pf::transform(p, pf::rotationZ(a));
      EXPECT_FLOAT_EQ(got.x, want.x);
      EXPECT_FLOAT_EQ(got.y, want.y);
      EXPECT_FLOAT_EQ(got.z, want.z);
    }
}

TEST(Rotation, AboutYMapsAsDocumented) {
  for (float b : kAngles)
    for (Vec3 p : kPoints) {
      const float c = std::cos(b), s = std::sin(b);
      const Vec3 want{p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
      const Vec3 got = pf::transform(p, pf::rotationY(b));
      EXPECT_FLOAT_EQ(got.x, want.x);
      EXPECT_FLOAT_EQ(got.y, want.y);
      EXPECT_FLOAT_EQ(got.z, want.z);
    }
}

// The aim: (L, 0, 0) about Z by pitch, then about Y by yaw, is
// L (cos p cos y, sin p, -cos p sin y), whether applied one after the other
// or as one combined matrix.
TEST(Rotation, AimVector) {
  const struct {
    float pitch, yaw;
  } cases[] = {{0, 0}, {0.3f, 2.3561945f}, {-0.5f, -1.0f}, {0.5235988f, 6.2831855f},
               {0.43633232f, 1.5707964f}, {-0.2f, 4.0f}};
  const float L = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
    const Vec3 want = Vec3{std::cos(c.pitch) * std::cos(c.yaw), std::sin(c.pitch),
                           -std::cos(c.pitch) * std::sin(c.yaw)} * L;
    const Vec3 stepwise = pf::transform(pf::transform({L, 0, 0}, pf::rotationZ(c.pitch)),
                                        pf::rotationY(c.yaw));
    const Vec3 combined =
        pf::transform({L, 0, 0}, pf::multiply(pf::rotationZ(c.pitch), pf::rotationY(c.yaw)));
    expectNear(stepwise, want, 1e-4f);
    expectNear(combined, want, 1e-4f);
  }
}

// Moving the mouse right adds yaw: the aim turns from +X toward -Z, clockwise
// seen from above; a positive pitch raises it.
TEST(Rotation, PositiveYawTurnsXTowardMinusZ) {
  const Vec3 turned = pf::transform({1, 0, 0}, pf::rotationY(0.1f));
  EXPECT_GT(turned.x, 0.99f);
  EXPECT_LT(turned.z, 0.0f);
  expectNear(pf::transform({1, 0, 0}, pf::rotationY(1.5707964f)), {0, 0, -1}, 1e-6f);
  expectNear(pf::transform({0, 0, -1}, pf::rotationY(1.5707964f)), {-1, 0, 0}, 1e-6f);
  EXPECT_GT(pf::transform({1, 0, 0}, pf::rotationZ(0.1f)).y, 0.0f);
}

TEST(Matrix, MultiplyAppliesTheLeftOneFirst) {
  const Mat4 a = pf::rotationZ(0.7f), b = pf::translation({10, 0, 0});
  const Vec3 p{1, 2, 3};
  expectNear(pf::transform(p, pf::multiply(a, b)), pf::transform(pf::transform(p, a), b), 1e-5f);
  // The other order would rotate the translation too.
  EXPECT_GT(pf::distance(pf::transform(p, pf::multiply(b, a)), pf::transform(p, pf::multiply(a, b))),
            1.0f);
}

TEST(Matrix, InverseAffineUndoesTransform) {
  const Mat4 m = pf::multiply(
      pf::multiply(pf::multiply(pf::scaling({2, 0.5f, 3}), pf::rotationX(0.4f)),
                   pf::multiply(pf::rotationZ(-1.1f), pf::rotationY(2.2f))),
      pf::translation({3000, 124, -2500}));
  const Mat4 inv = pf::inverseAffine(m);
  for (Vec3 p : kPoints) {
    expectNear(pf::transform(pf::transform(p, m), inv), p, 2e-3f);
    expectNear(pf::transform(pf::transform(p, inv), m), p, 2e-3f);
    // Directions ignore the translation.
    expectNear(pf::transformDirection(pf::transformDirection(p, m), inv), p, 1e-4f);
  }
  expectNear(pf::transform({0, 0, 0}, m), {3000, 124, -2500}, 0);
  expectNear(pf::transformDirection({1, 2, 3}, pf::translation({5, 5, 5})), {1, 2, 3}, 0);
}

TEST(Matrix, InverseOfASingularMatrixIsFinite) {
  const Mat4 inv = pf::inverseAffine(pf::scaling({1, 0, 1}));
  EXPECT_TRUE(pf::isFinite(pf::transform({1, 2, 3}, inv)));
}

TEST(Distance, PointToSegment) {
  const struct {
    const char* what;
    Vec3 p, a, b;
    float want;
  } cases[] = {
      {"before the start", {-3, 4, 0}, {0, 0, 0}, {10, 0, 0}, 5},
      {"past the end", {13, 0, -4}, {0, 0, 0}, {10, 0, 0}, 5},
      {"beside the middle", {5, 0, 7}, {0, 0, 0}, {10, 0, 0}, 7},
      {"on the segment", {2.5f, 2.5f, 2.5f}, {0, 0, 0}, {5, 5, 5}, 0},
      {"at an end", {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0},
      {"segment reversed", {-3, 4, 0}, {10, 0, 0}, {0, 0, 0}, 5},
      {"degenerate segment", {3, 4, 12}, {0, 0, 0}, {0, 0, 0}, 13},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(pf::pointSegmentDistance(c.p, c.a, c.b), c.want, 1e-5f) << c.what;
}

TEST(Normalize, GuardedAndUnguarded) {
  const Vec3 fallback{0, 0, -1};
  expectNear(pf::normalize({3, 0, -4}), {0.6f, 0, -0.8f}, 1e-7f);
  expectNear(pf::normalizeOr({0, 5, 0}, fallback), {0, 1, 0}, 0);
  EXPECT_TRUE(pf::normalizeOr({0, 0, 0}, fallback) == fallback);
  EXPECT_TRUE(pf::normalizeOr({std::nanf(""), 0, 0}, fallback) == fallback);
  EXPECT_TRUE(pf::normalizeOr({INFINITY, 0, 0}, fallback) == fallback);
  // The unguarded one really is unguarded: zero gives NaN.
  EXPECT_FALSE(pf::isFinite(pf::normalize({0, 0, 0})));
  // A tiny but non-zero vector still normalises.
  EXPECT_NEAR(pf::length(pf::normalizeOr({1e-15f, 0, 1e-15f}, fallback)), 1.0f, 1e-6f);
}

}  // namespace
