// The four-wide sphere test must round exactly as the scalar one: the tree uses
// it and the brute force does not, so any difference in a single bit of a
// closest point could change which triangles a sphere touches.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "collision/mesh_fixtures.h"
#include "platform/core/collision/triangle_tests_x4.h"

namespace {

using pf::CollisionTriangle;
using pf::Vec3;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Triangles of every shape, with points in each Voronoi region: random ones,
// slivers, needles, collapsed ones, huge and tiny ones, and points placed on
// corners, on edges and in the plane.
struct Case {
  CollisionTriangle tri;
  Vec3 point;
};
std::vector<Case> cases() {
  fixtures::Draw draw(23);
  std::vector<Case> out;
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 fixed[][4] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},              // a point
      {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {5, 3, 0}},            // collinear
      {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {15, 0, 1}},           // two corners equal
      {{0, 0, 0}, {1e-20f, 0, 0}, {0, 1e-20f, 0}, {0, 0, 0}},    // subnormal edges
      {{-3e4f, 0, -3e4f}, {3e4f, 0, -3e4f}, {0, 0, 3e4f}, {1, 5, 1}},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 0, 0}},            // a point at infinity
  };
  for (const auto& f : fixed) out.push_back({{f[0], f[1], f[2]}, f[3]});
  const Vec3 lo{-1000, -1000, -1000}, hi{1000, 1000, 1000};
  for (int i = 0; i < 40000; ++i) {
    const float size = i % 3 == 0 ? 2000.0f : i % 3 == 1 ? 50.0f : 0.01f;
    const Vec3 a = draw.inBox(lo, hi);
    Vec3 b = a + draw.inBox({-size, -size, -size}, {size, size, size});
    Vec3 c = a + draw.inBox({-size, -size, -size}, {size, size, size});
    if (i % 7 == 0) c = a + (b - a) * draw.between(-1, 2) + Vec3{0, size * 1e-6f, 0};  // a sliver
    if (i % 11 == 0) b = a;                                                          // a needle
    Vec3 p = a + draw.inBox({-2 * size, -2 * size, -2 * size}, {2 * size, 2 * size, 2 * size});
    if (i % 5 == 1) p = b;                                          // on a corner
    if (i % 5 == 2) p = a + (c - a) * draw.between(0, 1);            // on an edge
    if (i % 5 == 3) p = a + (b - a) * draw.between(0, 1) + (c - a) * draw.between(0, 0.5f);  // in the plane
    out.push_back({{a, b, c}, p});
  }
  return out;
}

TEST(FourWideSphereTest, ClosestPointsMatchTheScalarTestBitForBit) {
  const auto all = cases();
  // Four different triangles per call, each lane against the same point.
  std::vector<CollisionTriangle> tris;
  for (const Case& c : all) tris.push_back(c.tri);
  int failures = 0;
  for (size_t i = 0; i + 4 <= all.size() && failures < 5; ++i) {
    const int index[4] = {int(i), int(i + 1), int(i + 2), int(i + 3)};
    const Vec3 p = all[i].point;
    __m128 qx, qy, qz;
    pf::closestPointsOnTriangles(pf::gatherTriangles(tris.data(), index), p, qx, qy, qz);
    float x[4], y[4], z[4];
    _mm_storeu_ps(x, qx);
    _mm_storeu_ps(y, qy);
    _mm_storeu_ps(z, qz);
    for (int lane = 0; lane < 4; ++lane) {
      const Vec3 want = pf::closestPointOnTriangle(tris[size_t(index[lane])], p);
      if (!sameBits(x[lane], want.x) || !sameBits(y[lane], want.y) || !sameBits(z[lane], want.z)) {
        ++failures;
        ADD_FAILURE() << "case " << index[lane] << " lane " << lane << ": (" << x[lane] << ", " << y[lane]
                      << ", " << z[lane] << ") vs (" << want.x << ", " << want.y << ", " << want.z << ")";
      }
    }
  }
}

TEST(FourWideSphereTest, TouchMaskMatchesTheScalarRule) {
  const auto all = cases();
  std::vector<CollisionTriangle> tris;
  for (const Case& c : all) tris.push_back(c.tri);
  const float radii[] = {0.0f, 0.005f, 1.0f, 100.0f, 1500.0f};
  int failures = 0;
  for (size_t i = 0; i + 4 <= all.size() && failures < 5; i += 4) {
    const int index[4] = {int(i), int(i + 1), int(i + 2), int(i + 3)};
    const float r = radii[(i / 4) % 5];
    const Vec3 p = all[i].point;
    const int mask = pf::touchesSphere4(pf::gatherTriangles(tris.data(), index), p, r);
    int want = 0;
    for (int lane = 0; lane < 4; ++lane) want |= int(pf::touchesSphere(tris[i + size_t(lane)], p, r)) << lane;
    if (mask != want) ++failures;
    EXPECT_EQ(mask, want) << "cases " << i << "..." << i + 3 << ", radius " << r;
  }
}

}  // namespace
