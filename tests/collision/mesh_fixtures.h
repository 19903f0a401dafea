// Meshes built in code for the collision tests and benchmarks: a random
// triangle soup and a table-top stage (tiled floor, books, a mug, a rim, a
// ramp, and the room around the table).
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/collision/collision_tree.h"

namespace fixtures {

using pf::CollisionTriangle;
using pf::Vec3;

// Portable uniform floats from the standard Mersenne Twister's raw output.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  float between(float lo, float hi) {
    const double u = double(engine_()) / 4294967296.0;
    return float(lo + (hi - lo) * u);
  }
  int below(int n) { return int(engine_() % uint32_t(n)); }
  Vec3 inBox(Vec3 lo, Vec3 hi) {
    const float x = between(lo.x, hi.x), y = between(lo.y, hi.y), z = between(lo.z, hi.z);
    return {x, y, z};
  }

 private:
  std::mt19937 engine_;
};

class MeshBuilder {
 public:
  // Two triangles (p0 p1 p2) (p0 p2 p3), wound so their normal points along
  // `outward`.
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward) {
    triangle(p0, p1, p2, outward);
    triangle(p0, p2, p3, outward);
  }
  void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    if (pf::dot(pf::cross(b - a, c - a), outward) < 0) std::swap(b, c);
    tris.push_back({a, b, c});
  }
  // A level rectangle split into n x n quads, facing `up` (+1 or -1).
  void tiledPlane(float x0, float x1, float z0, float z1, float y, int n, float up) {
    const float dx = (x1 - x0) / float(n), dz = (z1 - z0) / float(n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const float xa = x0 + dx * float(i), xb = x0 + dx * float(i + 1);
        const float za = z0 + dz * float(j), zb = z0 + dz * float(j + 1);
        quad({xa, y, za}, {xb, y, za}, {xb, y, zb}, {xa, y, zb}, {0, up, 0});
      }
  }
  void box(Vec3 lo, Vec3 hi) {
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    quad(c[0], c[1], c[2], c[3], {0, 0, -1});
    quad(c[4], c[5], c[6], c[7], {0, 0, 1});
    quad(c[0], c[4], c[7], c[3], {-1, 0, 0});
    quad(c[1], c[5], c[6], c[2], {1, 0, 0});
    quad(c[0], c[1], c[5], c[4], {0, -1, 0});
    quad(c[3], c[2], c[6], c[7], {0, 1, 0});
  }
  // An upright prism with `sides` faces (a mug, a pencil).
  void cylinder(Vec3 base, float radius, float height, int sides) {
    const Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
      const float a0 = 6.2831853f * float(i) / float(sides);
      const float a1 = 6.2831853f * float(i + 1) / float(sides);
      const Vec3 r0{radius * std::cos(a0), 0, radius * std::sin(a0)};
      const Vec3 r1{radius * std::cos(a1), 0, radius * std::sin(a1)};
      quad(base + r0, base + r1, top + r1, top + r0, r0 + r1);
      triangle(top, top + r0, top + r1, {0, 1, 0});
      triangle(base, base + r0, base + r1, {0, -1, 0});
    }
  }
  // A wedge rising along +X from height 0 at x0 to `height` at x1.
  void ramp(float x0, float x1, float z0, float z1, float height) {
    const Vec3 a{x0, 0, z0}, b{x1, 0, z0}, c{x1, height, z0};
    const Vec3 d{x0, 0, z1}, e{x1, 0, z1}, f{x1, height, z1};
    quad(a, d, f, c, {-height, x1 - x0, 0});  // the slope
    quad(b, e, f, c, {1, 0, 0});              // the back wall
    triangle(a, b, c, {0, 0, -1});
    triangle(d, e, f, {0, 0, 1});
  }

  std::vector<CollisionTriangle> tris;
};

// The table top (y = 0, +-7500, tiled floorQuads x floorQuads) with books, a
// mug, a 20-degree ramp onto a raised block, an 800-high rim, and the room
// around it (floor -3000, walls +-14000, ceiling 9000).
inline std::vector<CollisionTriangle> stageMesh(int floorQuads, int books = 40) {
  MeshBuilder m;
  m.tiledPlane(-7500, 7500, -7500, 7500, 0, floorQuads, 1);
  Draw draw(20240611);
  for (int i = 0; i < books; ++i) {
    const float x = draw.between(-6800, 6000), z = draw.between(-6800, 6000);
    if (x > -1600 && x < 1600 && z > -1600 && z < 1600) continue;  // the spawn area
    m.box({x, 0, z}, {x + draw.between(200, 700), draw.between(60, 400), z + draw.between(300, 900)});
  }
  m.cylinder({-2500, 0, 2500}, 250, 600, 32);
  m.ramp(2000, 2000 + 1100, -4000, -3400, 400);  // atan(400 / 1100) is 20 degrees
  m.box({3100, 0, -4200}, {4000, 400, -3200});
  m.box({-7800, -40, -7800}, {-7500, 800, 7800});  // the rim
  m.box({7500, -40, -7800}, {7800, 800, 7800});
  m.box({-7500, -40, -7800}, {7500, 800, -7500});
  m.box({-7500, -40, 7500}, {7500, 800, 7800});
  m.tiledPlane(-14000, 14000, -14000, 14000, -3000, 4, 1);  // the room
  m.tiledPlane(-14000, 14000, -14000, 14000, 9000, 2, -1);
  m.quad({-14000, -3000, -14000}, {-14000, 9000, -14000}, {-14000, 9000, 14000},
         {-14000, -3000, 14000}, {1, 0, 0});
  m.quad({14000, -3000, -14000}, {14000, 9000, -14000}, {14000, 9000, 14000},
         {14000, -3000, 14000}, {-1, 0, 0});
  m.quad({-14000, -3000, -14000}, {14000, -3000, -14000}, {14000, 9000, -14000},
         {-14000, 9000, -14000}, {0, 0, 1});
  m.quad({-14000, -3000, 14000}, {14000, -3000, 14000}, {14000, 9000, 14000},
         {-14000, 9000, 14000}, {0, 0, -1});
  return m.tris;
}

// Random triangles in a 2000-unit cube, of mixed sizes, with degenerate ones
// and exact duplicates (which tie and must go to the lower index) mixed in.
inline std::vector<CollisionTriangle> triangleSoup(int count, uint32_t seed) {
  Draw draw(seed);
  std::vector<CollisionTriangle> tris;
  const Vec3 lo{-1000, -1000, -1000}, hi{1000, 1000, 1000};
  while (int(tris.size()) < count) {
    const int kind = draw.below(20);
    const Vec3 a = draw.inBox(lo, hi);
    const float size = kind < 12 ? 60.0f : kind < 18 ? 400.0f : 1500.0f;
    const Vec3 s{size, size, size};
    CollisionTriangle t{a, a + draw.inBox(-s, s), a + draw.inBox(-s, s)};
    tris.push_back(t);
    if (kind == 0) tris.push_back(t);                          // an exact duplicate
    if (kind == 3) tris.push_back({t.a, t.c, t.b});            // the same, flipped
    if (kind == 1) tris.push_back({a, a, draw.inBox(lo, hi)});       // zero area
    if (kind == 2) tris.push_back({a, a + s, a + s * 2.0f});         // collinear
  }
  tris.resize(size_t(count));
  return tris;
}

}  // namespace fixtures
