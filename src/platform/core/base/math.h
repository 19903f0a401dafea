// Single-precision vector maths shared by the game and the platform.
// Matrices use the row-vector convention: a point p maps to p * M, the last
// row holds the translation.
#pragma once

#include <cmath>

#include "platform/core/base/play_math.h"

namespace pf {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { a = a + b; return a; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { a = a - b; return a; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float lengthSquared(Vec3 a) { return dot(a, a); }
inline float length(Vec3 a) { return std::sqrt(lengthSquared(a)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }

// Divides each component by the length, unguarded: a zero vector gives NaNs.
// Use it only where the vector cannot be zero.
inline Vec3 normalize(Vec3 a) {
  float len = length(a);
  return {a.x / len, a.y / len, a.z / len};
}

// As normalize, but a vector of zero (or non-finite) length gives `fallback`.
inline Vec3 normalizeOr(Vec3 a, Vec3 fallback) {
  float len = length(a);
  if (!(len > 0.0f) || !std::isfinite(len)) return fallback;
  return {a.x / len, a.y / len, a.z / len};
}

inline bool isFinite(Vec3 a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

Mat4 identity();
Mat4 rotationX(float a);
// (x, y, z) -> (x cos a - y sin a, x sin a + y cos a, z)
Mat4 rotationZ(float a);
// (x, y, z) -> (x cos b + z sin b, y, -x sin b + z cos b)
Mat4 rotationY(float b);
Mat4 scaling(Vec3 s);
Mat4 translation(Vec3 t);
Mat4 multiply(const Mat4& a, const Mat4& b);  // apply a, then b
Vec3 transform(Vec3 p, const Mat4& m);        // point: includes translation
Vec3 transformDirection(Vec3 v, const Mat4& m);
Mat4 inverseAffine(const Mat4& m);

// Distance from point p to the segment a-b (a point when a == b).
float pointSegmentDistance(Vec3 p, Vec3 a, Vec3 b);

}  // namespace pf
