/*
 * Scalar tests between one triangle and a segment, a sphere or an axis-aligned box. The segment
 * overload builds the corner-and-edges form with edgesOf and hands it to the inline test.
 * touchesSphere is built on closestPointOnTriangle, so any change to how that picks a region also
 * changes the touch rule. The box test moves the vertices so the box centre is the origin, then
 * tries thirteen separating axes.
 */
#include "platform/core/collision/triangle_tests.h"

#include <cmath>


namespace pf {

Vec3 faceNormal(const CollisionTriangle& t) {
  // Collinear or coincident corners give a zero cross product, and normalizeOr then falls back to
  // Vec3{}.
  return normalizeOr(cross(t.b - t.a, t.c - t.a), Vec3{});
}

bool validSegment(Vec3 start, Vec3 end) {
  // Equal ends would give a zero direction, so there would be no segment to cross.
  return isFinite(start) && isFinite(end) && !(start == end);
}

bool validSphere(Vec3 centre, float radius) {
  // A NaN radius fails isfinite. A radius of 0 is allowed and only touches where the centre lies
  // on the triangle.
  return isFinite(centre) && std::isfinite(radius) && radius >= 0.0f;
}

TriangleEdges edgesOf(const CollisionTriangle& t) { return {t.a, t.b - t.a, t.c - t.a}; }

bool crossSegment(const CollisionTriangle& tri, Vec3 start, Vec3 dir, SegmentCrossing& out) {
  return crossSegment(edgesOf(tri), start, dir, out);
}

Vec3 closestPointOnTriangle(const CollisionTriangle& tri, Vec3 p) {
  // Voronoi regions of the vertices, then the edges, then the face.
  const Vec3 a = tri.a, b = tri.b, c = tri.c;
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = dot(ab, ap), d2 = dot(ac, ap);
  // Example: with a=(0,0,0), b=(1,0,0), c=(0,1,0) and p=(-1,-1,5), d1=-1 and d2=-1, so a is
  // returned.
  if (d1 <= 0.0f && d2 <= 0.0f) return a;

  const Vec3 bp = p - b;
  const float d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;

  const float vc = d1 * d4 - d3 * d2;
  // vc <= 0 puts p outside edge ab, and d1 >= 0 >= d3 puts it between a and b. Example:
  // p=(0.5,-1,0) gives d1=0.5, d3=-0.5, vc=-1, a fraction of 0.5/(0.5+0.5), so the result is
  // (0.5,0,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));

  const Vec3 cp = p - c;
  const float d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;

  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));

  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

  // p projects inside the face. va, vb and vc are unnormalised barycentric weights, and dividing
  // by their sum gives the point.
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool touchesSphere(const CollisionTriangle& tri, Vec3 centre, float radius) {
  const Vec3 q = closestPointOnTriangle(tri, centre);
  // Comparing squared lengths avoids a square root, and <= counts a touch at exactly the radius.
  return lengthSquared(centre - q) <= radius * radius;
}

bool triangleOverlapsBox(const CollisionTriangle& tri, const double boxMin[3], const double boxMax[3]) {
  double centre[3], half[3];
  for (int i = 0; i < 3; ++i) {
    // The box is kept as a centre and half extents, so its projection on any axis is the symmetric
    // interval [-r, r].
    centre[i] = 0.5 * (boxMin[i] + boxMax[i]);
    half[i] = 0.5 * (boxMax[i] - boxMin[i]);
  }
  const Vec3 src[3] = {tri.a, tri.b, tri.c};
  double v[3][3];
  for (int k = 0; k < 3; ++k) {
    v[k][0] = double(src[k].x) - centre[0];
    v[k][1] = double(src[k].y) - centre[1];
    v[k][2] = double(src[k].z) - centre[2];
  }
  double e[3][3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    for (int c = 0; c < 3; ++c) e[i][c] = v[j][c] - v[i][c];
  }

  // True when the axis separates the triangle from the box.
  auto separates = [&](const double axis[3]) {
    double lo = INFINITY, hi = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const double d = v[k][0] * axis[0] + v[k][1] * axis[1] + v[k][2] * axis[2];
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
    }
    // r is the box's half-width along the axis. A zero axis, such as one from an edge parallel to
    // a box axis, gives r = 0 and all d = 0, so it never separates.
    const double r = half[0] * std::fabs(axis[0]) + half[1] * std::fabs(axis[1]) +
                     half[2] * std::fabs(axis[2]);
    return lo > r || hi < -r;
  };

  // The box's faces.
  for (int i = 0; i < 3; ++i) {
    const double axis[3] = {double(i == 0), double(i == 1), double(i == 2)};
    if (separates(axis)) return false;
  }
  // The triangle's plane.
  const double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1],
                       e[0][2] * e[1][0] - e[0][0] * e[1][2],
                       e[0][0] * e[1][1] - e[0][1] * e[1][0]};
  if (separates(n)) return false;
  // Each triangle edge crossed with each box axis.
  for (int i = 0; i < 3; ++i) {
    // These are the x, y and z unit axes crossed with edge i. For x that is (0, -ez, ey).
    const double ax[3] = {0.0, -e[i][2], e[i][1]};
    const double ay[3] = {e[i][2], 0.0, -e[i][0]};
    const double az[3] = {-e[i][1], e[i][0], 0.0};
    if (separates(ax) || separates(ay) || separates(az)) return false;
  }
  // Since the comparisons are strict, a triangle that only touches the box counts as overlapping.
  return true;
}

}  // namespace pf
