// Hand-made situations with known answers. Every query runs through the brute
// force and through grids of several divisions; all must agree with the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/mesh_fixtures.h"
#include "platform/core/collision/collision_grid.h"

namespace {

using fixtures::MeshBuilder;
using pf::CollisionGrid;
using pf::CollisionHit;
using pf::GridTriangle;
using pf::SphereHit;
using pf::Vec3;

const Vec3 kUp{0, 1, 0};

struct Divisions {
  int x, y, z;
};
const Divisions kDivisions[] = {{1, 1, 1}, {4, 2, 4}, {64, 2, 64}, {7, 11, 5}};

// The brute-force answer, after checking every grid gives the very same one.
CollisionHit segmentEverywhere(const std::vector<GridTriangle>& tris, Vec3 start, Vec3 end) {
  const CollisionHit brute = pf::segmentBruteForce(tris, start, end);
  for (const Divisions& d : kDivisions) {
    CollisionGrid grid;
    grid.build(tris, d.x, d.y, d.z);
    const CollisionHit g = grid.segment(start, end);
    EXPECT_EQ(g.hit, brute.hit) << d.x << "x" << d.y << "x" << d.z;
    EXPECT_EQ(g.triangle, brute.triangle) << d.x << "x" << d.y << "x" << d.z;
    EXPECT_TRUE(g.position == brute.position) << d.x << "x" << d.y << "x" << d.z;
    EXPECT_TRUE(g.normal == brute.normal) << d.x << "x" << d.y << "x" << d.z;
  }
  return brute;
}

std::vector<int> sphereEverywhere(const std::vector<GridTriangle>& tris, Vec3 centre, float radius) {
  std::vector<int> brute;
  for (const SphereHit& h : pf::sphereBruteForce(tris, centre, radius)) brute.push_back(h.triangle);
  for (const Divisions& d : kDivisions) {
    CollisionGrid grid;
    grid.build(tris, d.x, d.y, d.z);
    std::vector<int> g;
    for (const SphereHit& h : grid.sphere(centre, radius)) g.push_back(h.triangle);
    EXPECT_EQ(g, brute) << d.x << "x" << d.y << "x" << d.z;
  }
  return brute;
}

// A 2000-wide floor at y = 0 of 4 x 4 tiles (triangles 0..31) and a box
// 200..400 x 0..100 x 200..400 on it (triangles 32..43; its top is 42, 43).
std::vector<GridTriangle> floorWithBox() {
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
  std::vector<GridTriangle> tris = m.tris;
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
  CollisionGrid grid;
  grid.build(m.tris, 64, 2, 64);
  const float tile = 625;
  int misses = 0;
  for (int i = 0; i <= 24; ++i)
    for (int j = 0; j <= 24; ++j)
      for (const Vec3 offset : {Vec3{0, 0, 0}, Vec3{tile / 2, 0, 0}, Vec3{0, 0, tile / 3},
                                Vec3{tile * 0.37f, 0, tile * 0.37f}}) {
        const Vec3 p = Vec3{-7500 + tile * float(i), 124, -7500 + tile * float(j)} + offset;
        if (p.x > 7500 || p.z > 7500) continue;
        const CollisionHit h = grid.segment(p, p - Vec3{0, 145, 0});
        if (!h.hit || h.position.y != 0.0f) ++misses;
      }
  EXPECT_EQ(misses, 0);
}

// Segments lying exactly on cell boundaries, where a walk is most likely to
// skip the cell that holds the answer.
TEST(SegmentQuery, AlongCellBoundaries) {
  const auto tris = fixtures::stageMesh(24);
  CollisionGrid grid;
  grid.build(tris, 64, 2, 64);
  const Vec3 o = grid.origin(), cell = grid.cellSize();
  ASSERT_GT(cell.x, 0.0f);
  int hits = 0;
  for (int k = 1; k < 64; k += 3) {
    const float bx = o.x + cell.x * float(k), bz = o.z + cell.z * float(64 - k);
    const float by = o.y + cell.y;  // the one horizontal boundary of a 2-high grid
    const struct {
      Vec3 start, end;
    } segments[] = {
        {{bx, 300, bz}, {bx, -200, bz}},            // down a vertical boundary line
        {{bx, 50, -7600}, {bx, 50, 7600}},          // across the table in an x plane
        {{-7600, 50, bz}, {7600, 50, bz}},          // and in a z plane
        {{bx, by, -20000}, {bx, by, 20000}},        // in the y boundary plane
        {{bx, 5000, bz}, {bz, -3500, bx}},          // through grid corners
    };
    for (const auto& s : segments) {
      const CollisionHit g = grid.segment(s.start, s.end);
      const CollisionHit b = pf::segmentBruteForce(tris, s.start, s.end);
      EXPECT_EQ(g.hit, b.hit);
      EXPECT_EQ(g.triangle, b.triangle);
      EXPECT_TRUE(g.position == b.position);
      hits += b.hit;
    }
  }
  EXPECT_GT(hits, 50);
}

TEST(SegmentQuery, StartInsideOrOutsideTheGrid) {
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
  std::vector<GridTriangle> tris = {
      {{0, 0, 0}, {0, 0, 0}, {100, 0, 100}},       // two corners the same
      {{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}},      // collinear
      {{nan, 0, 0}, {0, 0, 0}, {0, 0, 100}},       // not a number
      {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}},  // a real one, 3
  };
  EXPECT_EQ(segmentEverywhere(tris, {50, 10, 0}, {50, -10, 0}).hit, 0);
  EXPECT_EQ(segmentEverywhere(tris, {-50, 10, 50}, {-50, -10, 50}).triangle, 3);
  EXPECT_EQ(sphereEverywhere(tris, {0, 0, 0}, 10), std::vector<int>{3});

  const std::vector<GridTriangle> onlyDegenerate(tris.begin(), tris.begin() + 3);
  CollisionGrid grid;
  grid.build(onlyDegenerate, 4, 4, 4);
  EXPECT_EQ(grid.triangleCount(), 3u);
  EXPECT_EQ(grid.segment({50, 10, 0}, {50, -10, 0}).hit, 0);
  EXPECT_TRUE(grid.sphere({0, 0, 0}, 1000).empty());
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

  const CollisionGrid unbuilt;
  EXPECT_TRUE(unbuilt.empty());
  EXPECT_EQ(unbuilt.segment({0, 10, 0}, {0, -10, 0}).hit, 0);
  EXPECT_TRUE(unbuilt.sphere({0, 0, 0}, 100).empty());
}

TEST(Queries, BuildReplacesContentsAndClampsDivisions) {
  CollisionGrid grid;
  grid.build(floorWithBox(), 0, -3, 0);  // divisions below 1 count as 1
  EXPECT_EQ(grid.triangleCount(), 44u);
  EXPECT_EQ(grid.segment({300, 500, 300}, {300, -10, 300}).triangle, 42);

  MeshBuilder m;
  m.tiledPlane(-10, 10, -10, 10, 5000, 1, 1);
  grid.build(m.tris, 3, 3, 3);
  EXPECT_EQ(grid.triangleCount(), 2u);
  EXPECT_EQ(grid.segment({300, 500, 300}, {300, -10, 300}).hit, 0);
  EXPECT_EQ(grid.segment({0, 5100, 0}, {0, 4900, 0}).hit, 1);
}

}  // namespace
