// The sphere test on four triangles at once (SSE). Every lane performs exactly
// the float operations of closestPointOnTriangle, in the same order, and picks
// the same Voronoi region, so each answer is bit-identical to the scalar test:
// the tree may use this while the brute force uses the scalar one.
#pragma once

#include <xmmintrin.h>

#include "platform/core/collision/triangle_tests.h"

namespace pf {

// Four triangles as structure of arrays: corner a's x in ax, and so on.
struct TriangleQuad {
  __m128 ax, ay, az, bx, by, bz, cx, cy, cz;
};

// tris[index[0..3]] side by side (an index may repeat).
TriangleQuad gatherTriangles(const CollisionTriangle* tris, const int index[4]);

// The point of each triangle closest to p.
void closestPointsOnTriangles(const TriangleQuad& t, Vec3 p, __m128& qx, __m128& qy, __m128& qz);

// Bit i set when triangle i touches the sphere (the rule of touchesSphere).
int touchesSphere4(const TriangleQuad& t, Vec3 centre, float radius);

}  // namespace pf
