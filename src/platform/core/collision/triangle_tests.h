// Per-triangle primitives shared by the grid and the brute-force references.
// Both paths call exactly these functions on the same data, which is what makes
// their results bit-identical.
#pragma once

#include "platform/core/base/math.h"

namespace pf {

struct GridTriangle;

// normalize(cross(b - a, c - a)), or the zero vector for a degenerate
// (zero-area or non-finite) triangle. A zero normal marks a triangle that no
// query ever reports.
Vec3 faceNormal(const GridTriangle& t);

// A query that can be answered at all: finite points, and for spheres a
// finite radius >= 0.
bool validSegment(Vec3 start, Vec3 end);
bool validSphere(Vec3 centre, float radius);

// Where the segment start + dir * t, t in [0, 1], crosses the triangle, from
// either side. Barycentric limits carry a tiny tolerance so that a segment
// through an edge shared by two triangles never slips between them.
struct SegmentCrossing {
  float t;
  Vec3 position;  // on the triangle's plane: a + u (b - a) + v (c - a)
};
bool crossSegment(const GridTriangle& tri, Vec3 start, Vec3 dir, SegmentCrossing& out);

// The point of the triangle closest to p.
Vec3 closestPointOnTriangle(const GridTriangle& tri, Vec3 p);

// The one touch rule: closest point within radius (distance <= radius).
bool touchesSphere(const GridTriangle& tri, Vec3 centre, float radius);

// Whether the triangle overlaps the axis-aligned box (separating axis test,
// in double precision; used only while building the grid).
bool triangleOverlapsBox(const GridTriangle& tri, const double boxMin[3], const double boxMax[3]);

}  // namespace pf
