/*
 * Builds and combines 4x4 affine transforms in the row-vector layout: rotations fill the upper 3x3
 * and the last row holds the translation. Rotations take their sine and cosine from playSin and
 * playCos, so their results match across builds.
 */
#include "platform/core/base/math.h"

namespace pf {

Mat4 identity() { return Mat4{}; }

// Under p * M this maps (x, y, z) to (x, y cos a - z sin a, y sin a + z cos a).
Mat4 rotationX(float a) {
  Mat4 r;
  float c = playCos(a), s = playSin(a);
  r.m[1][1] = c;  r.m[1][2] = s;
  r.m[2][1] = -s; r.m[2][2] = c;
  return r;
}

Mat4 rotationZ(float a) {
  Mat4 r;
  float c = playCos(a), s = playSin(a);
  r.m[0][0] = c;  r.m[0][1] = s;
  r.m[1][0] = -s; r.m[1][1] = c;
  return r;
}

Mat4 rotationY(float b) {
  Mat4 r;
  float c = playCos(b), s = playSin(b);
  r.m[0][0] = c; r.m[0][2] = -s;
  r.m[2][0] = s; r.m[2][2] = c;
  return r;
}

Mat4 scaling(Vec3 s) {
  Mat4 r;
  r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
  return r;
}

Mat4 translation(Vec3 t) {
  Mat4 r;
  r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
  return r;
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] +
                  a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

Vec3 transform(Vec3 p, const Mat4& m) {
  // The fourth column is never read: the point is taken with w = 1 and the matrix as affine.
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vec3 transformDirection(Vec3 v, const Mat4& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Mat4 inverseAffine(const Mat4& m) {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
  const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
  const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Mat4 r;
  // A singular 3x3 (det 0) gives back the identity.
  if (det == 0.0f) return r;
  const float k = 1.0f / det;
  r.m[0][0] = A * k;              r.m[0][1] = -(b * i - c * h) * k; r.m[0][2] = (b * f - c * e) * k;
  r.m[1][0] = B * k;              r.m[1][1] = (a * i - c * g) * k;  r.m[1][2] = -(a * f - c * d) * k;
  r.m[2][0] = C * k;              r.m[2][1] = -(a * h - b * g) * k; r.m[2][2] = (a * e - b * d) * k;
  // Since p * M is p * L + t, the inverse is (q - t) * L^-1, so the new last row is -t * L^-1.
  Vec3 t{m.m[3][0], m.m[3][1], m.m[3][2]};
  Vec3 it = transformDirection(t, r);
  r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
  return r;
}

float pointSegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = lengthSquared(ab);
  if (len2 <= 0.0f) return distance(p, a);
  // t is where p projects onto ab, as a fraction of its length, clamped so the nearest point stays
  // on the segment; with a = (0,0,0), b = (2,0,0) and p = (3,0,0), t = 1.5 is clamped to 1 and the
  // distance is 1.
  float t = dot(p - a, ab) / len2;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return distance(p, a + ab * t);
}

}  // namespace pf
