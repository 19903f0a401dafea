// The tree must give exactly the brute-force answer, whatever its shape:
// thousands of random segment and sphere queries over a triangle soup, a
// stage-like table and the game's own stage, each also in reverse order (a
// different tree, and other winners of ties).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collision/mesh_fixtures.h"
#include "platform/core/collision/collision_tree.h"
#include "platform/core/model/model_data.h"
#include "platform/core/model/model_readers.h"

namespace {

using fixtures::Draw;
using pf::CollisionTree;
using pf::CollisionHit;
using pf::CollisionTriangle;
using pf::SphereHit;
using pf::Vec3;

std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult sameHit(const CollisionHit& tree, const CollisionHit& brute) {
  if (tree.hit != brute.hit)
    return ::testing::AssertionFailure() << "hit flag " << tree.hit << " vs " << brute.hit;
  if (!brute.hit) {
    if (tree.triangle != 0 || !(tree.position == Vec3{}) || !(tree.normal == Vec3{}))
      return ::testing::AssertionFailure() << "a miss must be zero-filled";
    return ::testing::AssertionSuccess();
  }
  if (tree.triangle != brute.triangle)
    return ::testing::AssertionFailure() << "triangle " << tree.triangle << " vs " << brute.triangle;
  if (!(tree.position == brute.position))
    return ::testing::AssertionFailure() << "position " << str(tree.position) << " vs "
                                         << str(brute.position);
  if (!(tree.normal == brute.normal))
    return ::testing::AssertionFailure() << "normal " << str(tree.normal) << " vs " << str(brute.normal);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameList(const std::vector<SphereHit>& tree,
                                    const std::vector<SphereHit>& brute) {
  if (tree.size() != brute.size())
    return ::testing::AssertionFailure() << tree.size() << " triangles vs " << brute.size();
  for (size_t i = 0; i < tree.size(); ++i)
    if (tree[i].triangle != brute[i].triangle || !(tree[i].normal == brute[i].normal))
      return ::testing::AssertionFailure() << "entry " << i << ": triangle " << tree[i].triangle
                                           << " vs " << brute[i].triangle;
  return ::testing::AssertionSuccess();
}

struct Segment {
  Vec3 start, end;
};
struct Sphere {
  Vec3 centre;
  float radius;
};

// Segments of every length and direction, axis-aligned ones, and segments that
// start or end exactly on a corner of some triangle.
std::vector<Segment> soupSegments(const std::vector<CollisionTriangle>& tris, int count) {
  Draw draw(7);
  std::vector<Segment> out;
  const Vec3 lo{-1300, -1300, -1300}, hi{1300, 1300, 1300};
  const float lengths[] = {1, 40, 400, 3000};
  for (int i = 0; i < count; ++i) {
    const Vec3 start = draw.inBox(lo, hi);
    const float len = lengths[draw.below(4)];
    Vec3 dir = pf::normalize(draw.inBox({-1, -1, -1}, {1, 1, 1}));
    switch (i % 8) {
      case 0: dir = {0, -1, 0}; break;
      case 1: dir = {1, 0, 0}; break;
      case 2: {  // from a triangle's corner
        const CollisionTriangle& t = tris[size_t(draw.below(int(tris.size())))];
        out.push_back({t.a, t.a + dir * len});
        continue;
      }
      case 3: {  // ending on a triangle's corner
        const CollisionTriangle& t = tris[size_t(draw.below(int(tris.size())))];
        out.push_back({t.b - dir * len, t.b});
        continue;
      }
      default: break;
    }
    out.push_back({start, start + dir * len});
  }
  return out;
}

std::vector<Sphere> soupSpheres(const std::vector<CollisionTriangle>& tris, int count) {
  Draw draw(11);
  std::vector<Sphere> out;
  const float radii[] = {0, 10, 100, 400};
  for (int i = 0; i < count; ++i) {
    const float r = radii[draw.below(4)];
    if (i % 5 == 0)  // centred on a corner: touches even at radius 0
      out.push_back({tris[size_t(draw.below(int(tris.size())))].c, r});
    else
      out.push_back({draw.inBox({-1300, -1300, -1300}, {1300, 1300, 1300}), r});
  }
  return out;
}

// The game's own kinds of query: ground probes (some exactly over tile edges
// and corners), level shots, long flights across the room, and flights that
// begin outside the room.
std::vector<Segment> stageSegments(int count) {
  Draw draw(13);
  std::vector<Segment> out;
  for (int i = 0; i < count; ++i) {
    float x = draw.between(-7400, 7400), z = draw.between(-7400, 7400);
    switch (i % 6) {
      case 0:
        x = -7500 + 312.5f * float(draw.below(49));
        z = -7500 + 312.5f * float(draw.below(49));
        [[fallthrough]];
      case 1: {
        const float y = draw.between(-100, 900);
        out.push_back({{x, y, z}, {x, y - 145, z}});
        break;
      }
      case 2: {
        const Vec3 s{x, draw.between(20, 600), z};
        const float yaw = draw.between(0, 6.2831853f);
        const float len = draw.between(30, 3000);
        out.push_back({s, s + Vec3{std::cos(yaw) * len, 0, -std::sin(yaw) * len}});
        break;
      }
      case 3: {
        const Vec3 s{x, draw.between(20, 2000), z};
        const Vec3 dir = pf::normalize(draw.inBox({-1, -0.4f, -1}, {1, 0.4f, 1}));
        out.push_back({s, s + dir * 40000.0f});
        break;
      }
      case 4: {
        const Vec3 s = draw.inBox({-30000, -5000, -30000}, {30000, 12000, 30000});
        out.push_back({s, draw.inBox({-8000, -100, -8000}, {8000, 900, 8000})});
        break;
      }
      default: {
        const Vec3 s = draw.inBox({-7600, -50, -7600}, {7600, 900, 7600});
        out.push_back({s, s + draw.inBox({-400, -400, -400}, {400, 400, 400})});
        break;
      }
    }
  }
  return out;
}

std::vector<Sphere> stageSpheres(int count) {
  Draw draw(17);
  std::vector<Sphere> out;
  for (int i = 0; i < count; ++i) {
    const float x = draw.between(-7900, 7900), z = draw.between(-7900, 7900);
    if (i % 2 == 0)  // a tank or an enemy resting on or near the table
      out.push_back({{x, draw.between(90, 500), z}, 100});
    else
      out.push_back({{x, draw.between(-3100, 1000), z}, draw.between(0, 700)});
  }
  return out;
}

// Runs every query through the tree and compares, for the triangles as given
// and reversed; returns how many segment queries hit (as given), so a test can
// see it exercised real hits.
int compareAll(const std::vector<CollisionTriangle>& given, const std::vector<Segment>& segments,
               const std::vector<Sphere>& spheres) {
  int segmentHits = 0;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "as given");
    std::vector<CollisionTriangle> tris = given;
    if (reversed) std::reverse(tris.begin(), tris.end());
    CollisionTree tree;
    tree.build(tris);
    int failures = 0;
    for (size_t i = 0; i < segments.size() && failures < 5; ++i) {
      const CollisionHit expected = pf::segmentBruteForce(tris, segments[i].start, segments[i].end);
      if (!reversed) segmentHits += expected.hit;
      const auto result = sameHit(tree.segment(segments[i].start, segments[i].end), expected);
      if (!result) ++failures;
      EXPECT_TRUE(result) << "segment " << i << " " << str(segments[i].start) << " -> "
                          << str(segments[i].end);
    }
    for (size_t i = 0; i < spheres.size() && failures < 5; ++i) {
      const auto result = sameList(tree.sphere(spheres[i].centre, spheres[i].radius),
                                   pf::sphereBruteForce(tris, spheres[i].centre, spheres[i].radius));
      if (!result) ++failures;
      EXPECT_TRUE(result) << "sphere " << i << " " << str(spheres[i].centre) << " r "
                          << spheres[i].radius;
    }
  }
  return segmentHits;
}

TEST(TreeMatchesBruteForce, TriangleSoup) {
  const auto tris = fixtures::triangleSoup(1500, 3);
  const auto segments = soupSegments(tris, 3000);
  const int hits = compareAll(tris, segments, soupSpheres(tris, 3000));
  EXPECT_GT(hits, 600) << "too few hits to say much";
}

TEST(TreeMatchesBruteForce, StageLikeTable) {
  const auto tris = fixtures::stageMesh(24);
  const auto segments = stageSegments(3000);
  const int hits = compareAll(tris, segments, stageSpheres(3000));
  EXPECT_GT(hits, 1000) << "too few hits to say much";
}

// The sphere lists themselves, checked by independent geometry: ascending and
// unique; a listed triangle's plane is within the radius; a triangle left out
// has every edge farther than the radius.
// The generated stage the game plays on, when the build has made it.
TEST(TreeMatchesBruteForce, RealStage) {
  pf::ModelData stage;
  std::string error;
  if (!pf::readModelFile(DORVANE_RUN_DIR "/model/table_BIG.mqo", stage, error))
    GTEST_SKIP() << "model/table_BIG.mqo not generated";
  std::vector<CollisionTriangle> tris;
  for (const pf::MeshFrame& f : stage.frames)
    for (const pf::Triangle& t : f.triangles)
      tris.push_back({f.positions[t.v[0]], f.positions[t.v[1]], f.positions[t.v[2]]});
  const int hits = compareAll(tris, stageSegments(3000), stageSpheres(3000));
  EXPECT_GT(hits, 1000) << "too few hits to say much";
}

TEST(TreeMatchesBruteForce, SphereListsAgreeWithIndependentGeometry) {
  const auto tris = fixtures::stageMesh(24);
  CollisionTree tree;
  tree.build(tris);
  size_t touched = 0;
  for (const Sphere& s : stageSpheres(300)) {
    const auto hits = tree.sphere(s.centre, s.radius);
    touched += hits.size();
    std::vector<bool> listed(tris.size(), false);
    for (size_t i = 0; i < hits.size(); ++i) {
      if (i > 0) {
        ASSERT_LT(hits[i - 1].triangle, hits[i].triangle);
      }
      const CollisionTriangle& t = tris[size_t(hits[i].triangle)];
      listed[size_t(hits[i].triangle)] = true;
      EXPECT_NEAR(pf::length(hits[i].normal), 1.0f, 1e-5f);
      EXPECT_LE(std::fabs(pf::dot(s.centre - t.a, hits[i].normal)), s.radius + 0.01f);
    }
    for (size_t i = 0; i < tris.size(); ++i) {
      if (listed[i]) continue;
      const CollisionTriangle& t = tris[i];
      const float nearestEdge = std::min({pf::pointSegmentDistance(s.centre, t.a, t.b),
                                          pf::pointSegmentDistance(s.centre, t.b, t.c),
                                          pf::pointSegmentDistance(s.centre, t.c, t.a)});
      EXPECT_GT(nearestEdge, s.radius - 0.01f) << "triangle " << i << " left out";
    }
  }
  EXPECT_GT(touched, 200u);
}

}  // namespace
