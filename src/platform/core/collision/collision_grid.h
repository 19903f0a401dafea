// A uniform grid over a triangle soup in world space, answering the two
// collision queries of the game library. Triangles keep the index they had in
// the list given to build(); results never depend on the grid's divisions.
//
// Face normals: normalize(cross(b - a, c - a)). In the left-handed world a
// triangle whose corners run clockwise seen from its front gets a normal that
// points to the front (a floor seen from above has normal +Y).
#pragma once

#include <vector>

#include "platform/core/base/math.h"
#include "platform/platform.h"

namespace pf {

struct GridTriangle {
  Vec3 a, b, c;
};

class CollisionGrid {
 public:
  // Replaces the contents. Divisions below 1 count as 1.
  void build(std::vector<GridTriangle> triangles, int divX, int divY, int divZ);
  bool empty() const;
  size_t triangleCount() const;

  // The hit nearest to `start` on the segment start-end (both faces count).
  // A miss returns a zero-filled result.
  CollisionHit segment(Vec3 start, Vec3 end) const;

  // Every triangle whose closest point to `centre` is within `radius`
  // (distance <= radius), in ascending triangle index.
  std::vector<SphereHit> sphere(Vec3 centre, float radius) const;

  // The grid's lowest corner and the size of one cell (zero before a build
  // with at least one solid triangle). For tools and tests.
  Vec3 origin() const { return min_; }
  Vec3 cellSize() const { return cell_; }

 private:
  struct Impl;
  std::vector<GridTriangle> tris_;
  std::vector<Vec3> normals_;      // zero for a degenerate triangle, which is never reported
  Vec3 min_, max_, cell_;          // the triangles' bounds widened by pad_ on every side
  int div_[3] = {1, 1, 1};
  std::vector<std::vector<int>> cells_;  // x fastest, then y, then z; ascending indices
  // Slack covering float rounding: a triangle is listed in every cell it comes
  // within pad_ of, so a query never loses one at a cell boundary.
  float pad_ = 0;
};

// Brute-force references the grid is tested against (also handy for tools).
CollisionHit segmentBruteForce(const std::vector<GridTriangle>& tris, Vec3 start, Vec3 end);
std::vector<SphereHit> sphereBruteForce(const std::vector<GridTriangle>& tris, Vec3 centre, float radius);

}  // namespace pf
