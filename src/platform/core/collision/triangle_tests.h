// Per-triangle primitives shared by the tree and the brute-force references.
// Both paths call exactly these functions on the same data, which is what makes
// their results bit-identical.
#pragma once

#include <cmath>

#include "platform/core/base/math.h"

namespace pf {

struct CollisionTriangle {
  Vec3 a, b, c;
};

// normalize(cross(b - a, c - a)), or the zero vector for a degenerate
// (zero-area or non-finite) triangle. A zero normal marks a triangle that no
// query ever reports.
Vec3 faceNormal(const CollisionTriangle& t);

// A query that can be answered at all: finite points, and for spheres a
// finite radius >= 0.
bool validSegment(Vec3 start, Vec3 end);
bool validSphere(Vec3 centre, float radius);

// A triangle as the segment test reads it: a corner and the two edges from
// it, b - a and c - a, computed once.
struct TriangleEdges {
  Vec3 a, e1, e2;
};
TriangleEdges edgesOf(const CollisionTriangle& tri);

// Where the segment start + dir * t, t in [0, 1], crosses the triangle, from
// either side. Barycentric limits carry a tiny tolerance so that a segment
// through an edge shared by two triangles never slips between them.
struct SegmentCrossing {
  float t;
  Vec3 position;  // on the triangle's plane: a + u (b - a) + v (c - a)
};
bool crossSegment(const CollisionTriangle& tri, Vec3 start, Vec3 dir, SegmentCrossing& out);

// Barycentric slack of the segment test. Rounding in u and v grows with the
// coordinates' magnitude over the triangle's size; 1e-5 covers a table of
// +-14000 built from triangles a few units wide, and lets two triangles that
// share an edge overlap by a hair instead of leaving a crack.
constexpr float kEdgeSlack = 1e-5f;

// The test itself, inline: the tree runs it in its innermost loop.
inline bool crossSegment(const TriangleEdges& tri, Vec3 start, Vec3 dir, SegmentCrossing& out) {
  // Moller-Trumbore without back-face culling: det's sign is the side.
  const Vec3 p = cross(dir, tri.e2);
  const float det = dot(tri.e1, p);
  if (det == 0.0f || !std::isfinite(det)) return false;  // parallel or coplanar
  const float inv = 1.0f / det;
  const Vec3 s = start - tri.a;
  const float u = dot(s, p) * inv;
  if (!(u >= -kEdgeSlack && u <= 1.0f + kEdgeSlack)) return false;
  const Vec3 q = cross(s, tri.e1);
  const float v = dot(dir, q) * inv;
  if (!(v >= -kEdgeSlack && u + v <= 1.0f + kEdgeSlack)) return false;
  const float t = dot(tri.e2, q) * inv;
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  out.t = t;
  // On the plane rather than start + dir * t: a level floor reports its exact
  // height, which keeps snapped positions stable frame after frame.
  out.position = tri.a + tri.e1 * u + tri.e2 * v;
  return true;
}

// The point of the triangle closest to p.
Vec3 closestPointOnTriangle(const CollisionTriangle& tri, Vec3 p);

// The one touch rule: closest point within radius (distance <= radius).
bool touchesSphere(const CollisionTriangle& tri, Vec3 centre, float radius);

// Whether the triangle overlaps the axis-aligned box (separating axis test,
// in double precision; used only while building the grid).
bool triangleOverlapsBox(const CollisionTriangle& tri, const double boxMin[3], const double boxMax[3]);

}  // namespace pf
