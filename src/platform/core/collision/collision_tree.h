// A bounding volume hierarchy over a triangle soup in world space, answering
// the two collision queries of the game library. Triangles keep the index they
// had in the list given to build(); results never depend on the tree's shape:
// they are bit-identical to testing every triangle.
//
// Face normals: normalize(cross(b - a, c - a)). In the left-handed world a
// triangle whose corners run clockwise seen from its front gets a normal that
// points to the front (a floor seen from above has normal +Y).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/base/math.h"
#include "platform/core/collision/triangle_tests.h"
#include "platform/platform.h"

namespace pf {

class CollisionTree {
 public:
  // Replaces the contents.
  void build(std::vector<CollisionTriangle> triangles);
  bool empty() const;
  size_t triangleCount() const;

  // The hit nearest to `start` on the segment start-end (both faces count).
  // A miss returns a zero-filled result.
  CollisionHit segment(Vec3 start, Vec3 end) const;

  // Every triangle whose closest point to `centre` is within `radius`
  // (distance <= radius), in ascending triangle index.
  std::vector<SphereHit> sphere(Vec3 centre, float radius) const;

  // The boxes the segment query culls with: every node's children, widened by
  // pad() (none before a build with at least one solid triangle). For tools
  // and tests.
  struct Box {
    Vec3 lo, hi;
  };
  std::vector<Box> boxes() const;
  float pad() const { return pad_; }

 private:
  // Four children side by side, so one node's boxes are tested together.
  // child >= 0: an inner node; < 0: ~(first << 3 | count) for `count`
  // triangles from `first` in leaf order. Only the first `children` are set.
  struct alignas(16) Node {
    float lo[3][4], hi[3][4];
    int32_t child[4];
    int32_t children;
  };
  struct Builder;
  std::vector<CollisionTriangle> tris_;
  std::vector<Vec3> normals_;    // zero for a degenerate triangle, which is never stored in the tree
  std::vector<TriangleEdges> edges_;  // per triangle, for the segment test
  struct Hierarchy {
    std::vector<Node> nodes;     // [0] is the root
    std::vector<int> leafIndex;  // the leaves' triangles
  };
  // Segments walk a tree whose big triangles are cut into pieces (tight boxes
  // for a walk that stops at the first hit); spheres, which visit everything
  // in reach, a tree of whole triangles (each met once).
  Hierarchy pieces_, whole_;
  // Slack covering float rounding and the segment test's edge slack: every
  // box is widened by it, so a query never culls a triangle it could report.
  float pad_ = 0;
};

// Brute-force references the tree is tested against (also handy for tools).
CollisionHit segmentBruteForce(const std::vector<CollisionTriangle>& tris, Vec3 start, Vec3 end);
std::vector<SphereHit> sphereBruteForce(const std::vector<CollisionTriangle>& tris, Vec3 centre, float radius);

}  // namespace pf
