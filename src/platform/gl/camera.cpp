/*
 * Builds the left-handed view matrix and an OpenGL-ready projection, transforms world points to
 * clip space with them, and derives the matrix for normals from a world matrix. All of them use
 * row vectors, so a point is multiplied as p * M and the translation sits in row 3.
 */
#include "platform/gl/camera.h"

#include <cmath>

namespace pf::gl {

bool lookAtLH(Vec3 eye, Vec3 target, Mat4& out) {
  if (!isFinite(eye) || !isFinite(target)) return false;
  const Vec3 forward = target - eye;
  if (!(lengthSquared(forward) > 0.0f)) return false;
  const Vec3 z = normalize(forward);
  Vec3 x = cross(Vec3{0, 1, 0}, z);
  // When forward is parallel to world +Y, the cross product vanishes, so +Z is used as up instead.
  if (!(lengthSquared(x) > 1e-12f)) x = cross(Vec3{0, 0, 1}, z);
  x = normalize(x);
  const Vec3 y = cross(z, x);
  Mat4 m;
  m.m[0][0] = x.x; m.m[0][1] = y.x; m.m[0][2] = z.x; m.m[0][3] = 0;
  m.m[1][0] = x.y; m.m[1][1] = y.y; m.m[1][2] = z.y; m.m[1][3] = 0;
  m.m[2][0] = x.z; m.m[2][1] = y.z; m.m[2][2] = z.z; m.m[2][3] = 0;
  // The columns hold the camera axes and row 3 moves the eye to the origin, so the eye itself maps
  // to (0, 0, 0).
  m.m[3][0] = -dot(x, eye); m.m[3][1] = -dot(y, eye); m.m[3][2] = -dot(z, eye); m.m[3][3] = 1;
  out = m;
  return true;
}

Mat4 perspectiveLHForGl(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY * 0.5f);
  const float xScale = yScale / aspect;
  Mat4 m;
  m.m[0][0] = xScale;
  m.m[1][1] = yScale;
  // Left-handed depth z' = zf (z - zn) / (zf - zn) in [0, w], then doubled
  // and shifted by w into OpenGL's [-w, w].
  m.m[2][2] = (zFar + zNear) / (zFar - zNear);
  m.m[2][3] = 1.0f;
  // With near 10 and far 10000, z = 10 gives z' = -10 = -w and z = 10000 gives z' = 10000 = w, so
  // depth spans [-1, 1] after division.
  m.m[3][2] = -2.0f * zNear * zFar / (zFar - zNear);
  // The 1 in row 2, column 3 and this 0 make w equal the view-space z.
  m.m[3][3] = 0.0f;
  return m;
}

Vec4 toClip(Vec3 p, const Mat4& vp) {
  Vec4 r;
  // Treats p as a row vector with w = 1, so row 3 of the matrix adds the translation.
  r.x = p.x * vp.m[0][0] + p.y * vp.m[1][0] + p.z * vp.m[2][0] + vp.m[3][0];
  r.y = p.x * vp.m[0][1] + p.y * vp.m[1][1] + p.z * vp.m[2][1] + vp.m[3][1];
  r.z = p.x * vp.m[0][2] + p.y * vp.m[1][2] + p.z * vp.m[2][2] + vp.m[3][2];
  r.w = p.x * vp.m[0][3] + p.y * vp.m[1][3] + p.z * vp.m[2][3] + vp.m[3][3];
  return r;
}

void normalMatrix(const Mat4& w, float out[9], bool& mirrored) {
  const float a = w.m[0][0], b = w.m[0][1], c = w.m[0][2];
  const float d = w.m[1][0], e = w.m[1][1], f = w.m[1][2];
  const float g = w.m[2][0], h = w.m[2][1], i = w.m[2][2];
  // Cofactor matrix = det * inverse-transpose.
  float cof[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                  -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                  b * f - c * e, -(a * f - c * d), a * e - b * d};
  const float det = a * cof[0] + b * cof[1] + c * cof[2];
  mirrored = det < 0.0f;
  const float sign = mirrored ? -1.0f : 1.0f;
  // Multiplying by the sign of det makes out equal |det| times the inverse-transpose. For diag(-1,
  // 1, 1), det is -1 and out comes back as diag(-1, 1, 1), flagged as mirrored.
  for (int k = 0; k < 9; ++k) out[k] = cof[k] * sign;
}

}  // namespace pf::gl
