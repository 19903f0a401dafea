// Hand-made situations with known answers. Every query runs through the brute
// force and through the tree; both must agree with the answer and each other.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/mesh_fixtures.h"
#include "platform/core/collision/collision_tree.h"

namespace {

using fixtures::MeshBuilder;
using pf::CollisionTree;
using pf::CollisionHit;
using pf::CollisionTriangle;
using pf::SphereHit;
using pf::Vec3;

const Vec3 kUp{0, 1, 0};

void expectSameHit(const CollisionHit& tree, const CollisionHit& brute) {
  EXPECT_EQ(tree.hit, brute.hit);
  EXPECT_EQ(tree.triangle, brute.triangle);
  EXPECT_TRUE(tree.position == brute.position);
  EXPECT_TRUE(tree.normal == brute.normal);
}

// The brute-force answer, after checking the tree gives the very same one.
CollisionHit segmentEverywhere(const std::vector<CollisionTriangle>& tris, Vec3 start, Vec3 end) {
  const CollisionHit brute = pf::segmentBruteForce(tris, start, end);
  CollisionTree tree;
  tree.build(tris);
  expectSameHit(tree.segment(start, end), brute);
  return brute;
}

std::vector<int> sphereEverywhere(const std::vector<CollisionTriangle>& tris, Vec3 centre, float radius) {
  std::vector<int> brute;
  for (const SphereHit& h : pf::sphereBruteForce(tris, centre, radius)) brute.push_back(h.triangle);
  CollisionTree tree;
  tree.build(tris);
  std::vector<int> t;
  for (const SphereHit& h : tree.sphere(centre, radius)) t.push_back(h.triangle);
  EXPECT_EQ(t, brute);
  return brute;
}

// A 2000-wide floor at y = 0 of 4 x 4 tiles (triangles 0..31) and a box
// 200..400 x 0..100 x 200..400 on it (triangles 32..43; its top is 42, 43).
std::vector<CollisionTriangle> floorWithBox() {
  MeshBuilder m;
  m.tiledPlane(-1000, 1000, -1000, 1000, 0, 4, 1);
  m.box({200, 0, 200}, {400, 100, 400});
  return m.tris;
}

TEST(SegmentQuery, KnownAnswers) {
  const auto tris = floorWithBox();
  struct Case {
    const char* what;
    Vec3 start, end;
    int hit;
    Vec3 position, normal;
  };
  const Case cases[] = {
      {"probe down onto the floor", {-300, 124, -300}, {-300, -21, -300}, 1, {-300, 0, -300}, kUp},
      {"probe up through the floor's back face", {-300, -50, -300}, {-300, 50, -300}, 1,
       {-300, 0, -300}, kUp},
      {"probe that ends exactly on the floor", {-300, 124, -300}, {-300, 0, -300}, 1,
       {-300, 0, -300}, kUp},
      {"probe that starts exactly on the floor", {-300, 0, -300}, {-300, -10, -300}, 1,
       {-300, 0, -300}, kUp},
      {"probe that stops short of the floor", {-300, 124, -300}, {-300, 0.01f, -300}, 0, {}, {}},
      {"the box top is nearer than the floor", {300, 500, 300}, {300, -10, 300}, 1, {300, 100, 300}, kUp},
      {"from inside the box out through its top", {300, 50, 300}, {300, 150, 300}, 1,
       {300, 100, 300}, kUp},
      {"level shot into the box's -X face", {0, 50, 300}, {1000, 50, 300}, 1, {200, 50, 300}, {-1, 0, 0}},
      {"level shot in the floor's plane", {-900, 0, -333}, {900, 0, -333}, 0, {}, {}},
      {"outside the mesh's box altogether", {5000, 50, 0}, {6000, 50, 0}, 0, {}, {}},
      {"zero length, on the floor", {-300, 0, -300}, {-300, 0, -300}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CollisionHit h = segmentEverywhere(tris, c.start, c.end);
    ASSERT_EQ(h.hit, c.hit);
    EXPECT_LE(pf::distance(h.position, c.position), 1e-3f);
    EXPECT_LE(pf::distance(h.normal, c.normal), 1e-6f);
    if (c.hit && c.normal.y == 1) {
      EXPECT_EQ(h.position.y, c.position.y) << "level faces are exact";
    }
  }
}

TEST(SegmentQuery, EqualDistancesGoToTheLowestTriangle) {
  MeshBuilder m;
  m.box({-50, -50, -50}, {50, 50, 50});           // 0..11, off the probes' paths
  m.tiledPlane(-100, 100, -100, 100, 200, 1, 1);  // 12 (where x > z), 13 (where x < z)
  std::vector<CollisionTriangle> tris = m.tris;
  tris.push_back(tris[13]);  // 14: an exact copy of 13
  tris.push_back(tris[12]);  // 15: an exact copy of 12
  EXPECT_EQ(segmentEverywhere(tris, {60, 300, -60}, {60, 100, -60}).triangle, 12);
  EXPECT_EQ(segmentEverywhere(tris, {-60, 300, 60}, {-60, 100, 60}).triangle, 13);
  // Exactly through the diagonal the tile's two triangles share.
  const CollisionHit diagonal = segmentEverywhere(tris, {30, 300, 30}, {30, 100, 30});
  EXPECT_EQ(diagonal.hit, 1);
  EXPECT_TRUE(diagonal.triangle == 12 || diagonal.triangle == 13);
}

// A tank probing straight down over any tile corner or shared edge must find
// the floor: the test never lets a segment slip between two triangles.
TEST(SegmentQuery, NoCracksBetweenFloorTriangles) {
  MeshBuilder m;
  m.tiledPlane(-7500, 7500, -7500, 7500, 0, 24, 1);
  CollisionTree tree;
  tree.build(m.tris);
  const float tile = 625;
  int misses = 0;
  for (int i = 0; i <= 24; ++i)
    for (int j = 0; j <= 24; ++j)
      for (const Vec3 offset : {Vec3{0, 0, 0}, Vec3{tile / 2, 0, 0}, Vec3{0, 0, tile / 3},
                                Vec3{tile * 0.37f, 0, tile * 0.37f}}) {
        const Vec3 p = Vec3{-7500 + tile * float(i), 124, -7500 + tile * float(j)} + offset;
        if (p.x > 7500 || p.z > 7500) continue;
        const CollisionHit h = tree.segment(p, p - Vec3{0, 145, 0});
        if (!h.hit || h.position.y != 0.0f) ++misses;
      }
  EXPECT_EQ(misses, 0);
}

// Segments lying exactly on the faces, edges and corners of the boxes the walk
// culls with, padded and unpadded, where a walk is most likely to drop the
// box that holds the answer.
TEST(SegmentQuery, AlongBoxFaces) {
  const auto tris = fixtures::stageMesh(24);
  CollisionTree tree;
  tree.build(tris);
  const std::vector<CollisionTree::Box> boxes = tree.boxes();
  ASSERT_GT(boxes.size(), 20u);
  const float pad = tree.pad();
  ASSERT_GT(pad, 0.0f);
  int hits = 0, queries = 0;
  for (size_t i = 0; i < boxes.size(); i += 7) {
    for (float inset : {0.0f, pad}) {
      const Vec3 lo = boxes[i].lo + Vec3{inset, inset, inset}, hi = boxes[i].hi - Vec3{inset, inset, inset};
      const struct {
        Vec3 start, end;
      } segments[] = {
          {{lo.x, 300, lo.z}, {lo.x, -200, lo.z}},     // down a vertical box edge
          {{hi.x, hi.y, -20000}, {hi.x, hi.y, 20000}},  // along a horizontal box edge
          {{lo.x, 50, -7600}, {lo.x, 50, 7600}},        // across the table in a face's plane
          {{-7600, 50, hi.z}, {7600, 50, hi.z}},
          {{-20000, lo.y, lo.z}, {20000, lo.y, lo.z}},  // in a bottom face
          {lo, hi},                                     // corner to corner
          {{lo.x, hi.y + 400, lo.z}, {hi.x, lo.y - 400, hi.z}},  // through two corners and beyond
      };
      for (const auto& s : segments) {
        SCOPED_TRACE("box " + std::to_string(i));
        const CollisionHit b = pf::segmentBruteForce(tris, s.start, s.end);
        expectSameHit(tree.segment(s.start, s.end), b);
        hits += b.hit;
        ++queries;
      }
    }
  }
  EXPECT_GT(hits, queries / 3);
}

// A shot that passes a hair beside, over or under near geometry (whose boxes
// it enters) before it meets the far wall, and a tie between two different
// triangles met at the very same distance.
TEST(SegmentQuery, FarHitsAfterNearMissesAndTies) {
  MeshBuilder m;
  m.tiledPlane(-1000, 1000, -1000, 1000, 0, 8, 1);  // 0..127
  for (int i = 0; i < 8; ++i) m.box({-800 + 200 * float(i), 0, -50}, {-700 + 200 * float(i), 100, 50});
  m.quad({1500, -500, -1500}, {1500, 500, -1500}, {1500, 500, 1500}, {1500, -500, 1500}, {-1, 0, 0});
  const auto tris = m.tris;
  const float hair = 0.01f;
  const Vec3 starts[] = {{-1200, 100 + hair, 0},   // skims the tops
                         {-1200, 50, 50 + hair},   // skims the sides
                         {-1200, hair, -60},       // skims the floor
                         {-1200, 100, 50 + hair}};  // along the top edges, just beside
  for (const Vec3 s : starts) {
    SCOPED_TRACE(s.x + s.y + s.z);
    const CollisionHit h = segmentEverywhere(tris, s, s + Vec3{3000, 0, 0});
    ASSERT_EQ(h.hit, 1);
    EXPECT_EQ(h.position.x, 1500.0f);
  }
  // The floor and a wall standing on it meet along a line: a diagonal probe
  // crossing exactly there meets both at once.
  MeshBuilder t;
  t.quad({300, 0, -100}, {300, 200, -100}, {300, 200, 100}, {300, 0, 100}, {-1, 0, 0});  // 0, 1
  t.tiledPlane(-1000, 1000, -1000, 1000, 0, 4, 1);                                        // 2..33
  for (const Vec3 s : {Vec3{200, 100, 0}, Vec3{200, 100, 37.5f}, Vec3{250, 50, -80}})
    segmentEverywhere(t.tris, s, s + (Vec3{300, 0, s.z} - s) * 2.0f);
}

// Starts that lie in a triangle's plane: on the floor, on a wall, and level
// with a box top, leaving along, across and away from the plane.
TEST(SegmentQuery, StartsInATrianglesPlane) {
  const auto tris = floorWithBox();
  const struct {
    Vec3 start, end;
  } cases[] = {
      {{-300, 0, -300}, {300, 0, 300}},     // along the floor into the box
      {{-300, 0, -300}, {-300, 80, -300}},  // up from the floor
      {{200, 50, 300}, {200, 90, 350}},     // within the box's -X face
      {{200, 50, 300}, {100, 50, 300}},     // off that face, outward
      {{0, 100, 300}, {1000, 100, 300}},    // level with the box top, across it
      {{300, 100, 300}, {300, 100, 350}},   // in the top face, along it
  };
  for (const auto& c : cases) segmentEverywhere(tris, c.start, c.end);
}

TEST(SegmentQuery, StartInsideOrOutsideTheMesh) {
  const auto tris = fixtures::stageMesh(8);
  // From far outside the room through it: the first room wall met.
  CollisionHit h = segmentEverywhere(tris, {-100000, 100, 20}, {100000, 100, 20});
  ASSERT_EQ(h.hit, 1);
  EXPECT_NEAR(h.position.x, -14000, 1e-3f);
  EXPECT_NEAR(h.normal.x, 1, 1e-6f);
  // Starting inside the room, toward the same wall from within.
  h = segmentEverywhere(tris, {-13000, -2000, 20}, {-20000, -2000, 20});
  ASSERT_EQ(h.hit, 1);
  EXPECT_NEAR(h.position.x, -14000, 1e-3f);
  // Wholly outside, beside the room: nothing.
  EXPECT_EQ(segmentEverywhere(tris, {-100000, 100, 20000}, {100000, 100, 20000}).hit, 0);
  // Ending just short of the wall from outside: nothing.
  EXPECT_EQ(segmentEverywhere(tris, {-20000, 100, 20}, {-14000.5f, 100, 20}).hit, 0);
}

TEST(SphereQuery, TouchingExactlyCounts) {
  const auto tris = floorWithBox();
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    std::vector<int> expected;
  };
  // The floor tile under (-300, z) is tile (1, 1): triangles 10 and 11.
  // The box's corner (400, 100, 400), shared by its +Z, +X and +Y faces
  // (triangles 34, 35, 38, 39, 42, 43), is 50 from (430, 140, 400).
  const Case cases[] = {
      {"resting exactly radius above the floor", {-300, 100, -300}, 100, {10, 11}},
      {"a hair too high", {-300, 100, -300}, 99.99f, {}},
      {"radius 0 on the floor", {-300, 0, -300}, 0, {10, 11}},
      {"a box corner at exactly the radius", {430, 140, 400}, 50, {34, 35, 38, 39, 42, 43}},
      {"a box corner just out of reach", {430, 140, 400}, 49.99f, {}},
      {"negative radius", {-300, 0, -300}, -1, {}},
      {"far outside the mesh", {9000, 0, 0}, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sphereEverywhere(tris, c.centre, c.radius), c.expected);
  }
}

TEST(Queries, DegenerateTrianglesAreNeverReported) {
  const float nan = std::nanf("");
  std::vector<CollisionTriangle> tris = {
      {{0, 0, 0}, {0, 0, 0}, {100, 0, 100}},       // two corners the same
      {{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}},      // collinear
      {{nan, 0, 0}, {0, 0, 0}, {0, 0, 100}},       // not a number
      {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}},  // a real one, 3
  };
  EXPECT_EQ(segmentEverywhere(tris, {50, 10, 0}, {50, -10, 0}).hit, 0);
  EXPECT_EQ(segmentEverywhere(tris, {-50, 10, 50}, {-50, -10, 50}).triangle, 3);
  EXPECT_EQ(sphereEverywhere(tris, {0, 0, 0}, 10), std::vector<int>{3});

  const std::vector<CollisionTriangle> onlyDegenerate(tris.begin(), tris.begin() + 3);
  CollisionTree tree;
  tree.build(onlyDegenerate);
  EXPECT_EQ(tree.triangleCount(), 3u);
  EXPECT_TRUE(tree.boxes().empty());
  EXPECT_EQ(tree.segment({50, 10, 0}, {50, -10, 0}).hit, 0);
  EXPECT_TRUE(tree.sphere({0, 0, 0}, 1000).empty());
}

TEST(Queries, UnusableInputsGiveNothing) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const auto tris = floorWithBox();
  EXPECT_EQ(segmentEverywhere(tris, {nan, 10, 0}, {0, -10, 0}).hit, 0);
  EXPECT_EQ(segmentEverywhere(tris, {0, inf, 0}, {0, -10, 0}).hit, 0);
  EXPECT_TRUE(sphereEverywhere(tris, {0, nan, 0}, 100).empty());
  EXPECT_TRUE(sphereEverywhere(tris, {0, 0, 0}, nan).empty());
  EXPECT_TRUE(sphereEverywhere(tris, {0, 0, 0}, inf).empty());

  const CollisionTree unbuilt;
  EXPECT_TRUE(unbuilt.empty());
  EXPECT_EQ(unbuilt.segment({0, 10, 0}, {0, -10, 0}).hit, 0);
  EXPECT_TRUE(unbuilt.sphere({0, 0, 0}, 100).empty());
}

TEST(Queries, BuildReplacesContents) {
  CollisionTree tree;
  tree.build(floorWithBox());
  EXPECT_EQ(tree.triangleCount(), 44u);
  EXPECT_EQ(tree.segment({300, 500, 300}, {300, -10, 300}).triangle, 42);

  MeshBuilder m;
  m.tiledPlane(-10, 10, -10, 10, 5000, 1, 1);
  tree.build(m.tris);
  EXPECT_EQ(tree.triangleCount(), 2u);
  EXPECT_EQ(tree.segment({300, 500, 300}, {300, -10, 300}).hit, 0);
  EXPECT_EQ(tree.segment({0, 5100, 0}, {0, 4900, 0}).hit, 1);
}

}  // namespace
