/*
 * Four-lane SSE forms of the closest-point and sphere-touch tests. gatherTriangles transposes four
 * CollisionTriangles into a TriangleQuad. closestPointsOnTriangles computes every Voronoi region's
 * candidate in every lane and keeps, per lane, the first region in scalar order whose condition
 * holds. touchesSphere4 compares the squared distances with the squared radius and packs the
 * results into a bitmask. The V4 helpers keep the scalar code's operation order, as their comment
 * states.
 */
#include "platform/core/collision/triangle_tests_x4.h"

#include <type_traits>

namespace pf {

// The gather loads floats 0-3 and 4-7 of each triangle and reads float 8 on its own, so the layout
// must be exactly nine packed floats.
static_assert(sizeof(CollisionTriangle) == 9 * sizeof(float) && std::is_standard_layout_v<CollisionTriangle>,
              "the gather reads a triangle as nine packed floats");

namespace {

// Three-component vectors, one triangle per lane. Each operation rounds as the
// scalar Vec3 operation does: dot is (x*x + y*y) + z*z, never fused.
struct V4 {
  __m128 x, y, z;
};
V4 sub(V4 a, V4 b) { return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)}; }
V4 add(V4 a, V4 b) { return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)}; }
V4 scale(V4 a, __m128 s) { return {_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s)}; }
__m128 dot(V4 a, V4 b) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
// Compare results are all-ones or all-zero per lane, so each lane takes yes or no whole.
__m128 select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
V4 select(__m128 mask, V4 yes, V4 no) {
  return {select(mask, yes.x, no.x), select(mask, yes.y, no.y), select(mask, yes.z, no.z)};
}

}  // namespace

TriangleQuad gatherTriangles(const CollisionTriangle* tris, const int index[4]) {
  // Each lane reads only its own triangle, so a repeated index just fills two lanes with the same
  // data.
  const float* t0 = &tris[index[0]].a.x;
  const float* t1 = &tris[index[1]].a.x;
  const float* t2 = &tris[index[2]].a.x;
  const float* t3 = &tris[index[3]].a.x;
  // Floats 0-3 (a.xyz, b.x) and 4-7 (b.yz, c.xy) transposed; c.z on its own.
  __m128 r0 = _mm_loadu_ps(t0), r1 = _mm_loadu_ps(t1), r2 = _mm_loadu_ps(t2), r3 = _mm_loadu_ps(t3);
  // After the transpose r0..r3 hold every lane's a.x, a.y, a.z and b.x, and s0..s3 hold b.y, b.z,
  // c.x and c.y. The return order matches TriangleQuad's fields.
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  __m128 s0 = _mm_loadu_ps(t0 + 4), s1 = _mm_loadu_ps(t1 + 4), s2 = _mm_loadu_ps(t2 + 4),
         s3 = _mm_loadu_ps(t3 + 4);
  _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
  return {r0, r1, r2, r3, s0, s1, s2, s3, _mm_setr_ps(t0[8], t1[8], t2[8], t3[8])};
}

void closestPointsOnTriangles(const TriangleQuad& t, Vec3 point, __m128& qx, __m128& qy, __m128& qz) {
  const V4 a{t.ax, t.ay, t.az}, b{t.bx, t.by, t.bz}, c{t.cx, t.cy, t.cz};
  const V4 p{_mm_set1_ps(point.x), _mm_set1_ps(point.y), _mm_set1_ps(point.z)};
  const __m128 zero = _mm_setzero_ps();

  const V4 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
  const __m128 d1 = dot(ab, ap), d2 = dot(ac, ap);
  const V4 bp = sub(p, b);
  const __m128 d3 = dot(ab, bp), d4 = dot(ac, bp);
  const __m128 vc = _mm_sub_ps(_mm_mul_ps(d1, d4), _mm_mul_ps(d3, d2));
  const V4 cp = sub(p, c);
  const __m128 d5 = dot(ab, cp), d6 = dot(ac, cp);
  const __m128 vb = _mm_sub_ps(_mm_mul_ps(d5, d2), _mm_mul_ps(d1, d6));
  const __m128 va = _mm_sub_ps(_mm_mul_ps(d3, d6), _mm_mul_ps(d5, d4));
  const __m128 d43 = _mm_sub_ps(d4, d3), d56 = _mm_sub_ps(d5, d6);

  // The scalar test's regions, each with its condition; the first that holds wins,
  // so they are laid over each other from the last to the first.
  const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_add_ps(_mm_add_ps(va, vb), vc));
  // The face point is computed in every lane, including lanes whose weights sum to zero. A later
  // select replaces it wherever an earlier scalar region applies.
  V4 q = add(add(a, scale(ab, _mm_mul_ps(vb, inv))), scale(ac, _mm_mul_ps(vc, inv)));

  // These are the conditions of the scalar edge-bc test, with d43 = d4 - d3 and d56 = d5 - d6.
  const __m128 onBC = _mm_and_ps(_mm_cmple_ps(va, zero), _mm_and_ps(_mm_cmpge_ps(d43, zero), _mm_cmpge_ps(d56, zero)));
  q = select(onBC, add(b, scale(sub(c, b), _mm_div_ps(d43, _mm_add_ps(d43, d56)))), q);

  const __m128 onAC = _mm_and_ps(_mm_cmple_ps(vb, zero), _mm_and_ps(_mm_cmpge_ps(d2, zero), _mm_cmple_ps(d6, zero)));
  q = select(onAC, add(a, scale(ac, _mm_div_ps(d2, _mm_sub_ps(d2, d6)))), q);

  const __m128 atC = _mm_and_ps(_mm_cmpge_ps(d6, zero), _mm_cmple_ps(d5, d6));
  q = select(atC, c, q);

  const __m128 onAB = _mm_and_ps(_mm_cmple_ps(vc, zero), _mm_and_ps(_mm_cmpge_ps(d1, zero), _mm_cmple_ps(d3, zero)));
  q = select(onAB, add(a, scale(ab, _mm_div_ps(d1, _mm_sub_ps(d1, d3)))), q);

  const __m128 atB = _mm_and_ps(_mm_cmpge_ps(d3, zero), _mm_cmple_ps(d4, d3));
  q = select(atB, b, q);

  const __m128 atA = _mm_and_ps(_mm_cmple_ps(d1, zero), _mm_cmple_ps(d2, zero));
  // Vertex a goes last, so it overrides every other region, just as its return comes first in the
  // scalar test.
  q = select(atA, a, q);

  qx = q.x;
  qy = q.y;
  qz = q.z;
}

int touchesSphere4(const TriangleQuad& t, Vec3 centre, float radius) {
  V4 q;
  closestPointsOnTriangles(t, centre, q.x, q.y, q.z);
  // The difference is centre - q, in the same order as the scalar touch test.
  const V4 d = sub(V4{_mm_set1_ps(centre.x), _mm_set1_ps(centre.y), _mm_set1_ps(centre.z)}, q);
  // movemask gathers each lane's sign bit. Example: lanes 0 and 2 within the radius give 0b0101 =
  // 5.
  return _mm_movemask_ps(_mm_cmple_ps(dot(d, d), _mm_set1_ps(radius * radius)));
}

}  // namespace pf
