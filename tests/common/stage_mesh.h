// Small hand-made stages for tests: triangles in game space, written as an
// .mqo document the game's reader takes back unchanged (Z negated, front
// corners clockwise).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace pf {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace pf

namespace stage_mesh {

constexpr float BIG = 20000.0f;

// One triangle in game space.
struct Tri {
  pf::Vec3 a, b, c;
};

// The triangle with its corners ordered so its front faces `normal` (the
// reader's front face in game space is cross(c - b, a - b)).
inline Tri facing(pf::Vec3 a, pf::Vec3 b, pf::Vec3 c, pf::Vec3 normal) {
  Tri t{a, b, c};
  if (pf::dot(pf::cross(t.c - t.b, t.a - t.b), normal) < 0.0f) std::swap(t.a, t.c);
  return t;
}

// A rectangle p0-p1-p2-p3 (in order around it) facing `normal`, as two triangles.
inline std::vector<Tri> quad(pf::Vec3 p0, pf::Vec3 p1, pf::Vec3 p2, pf::Vec3 p3, pf::Vec3 normal) {
  return {facing(p0, p1, p2, normal), facing(p0, p2, p3, normal)};
}

// A large plane at height y, facing up.
inline std::vector<Tri> floorAt(float y) {
  return quad({-BIG, y, -BIG}, {BIG, y, -BIG}, {BIG, y, BIG}, {-BIG, y, BIG}, {0, 1, 0});
}

inline std::vector<Tri> join(std::initializer_list<std::vector<Tri>> parts) {
  std::vector<Tri> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One object holding every triangle, with one grey material.
inline std::string mqoText(const std::vector<Tri>& tris) {
  std::string s = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
  s += "Material 1 {\r\n\t\"grey\" col(0.7 0.7 0.7 1.0) dif(0.8) amb(0.6) emi(0.0) spc(0.0) power(5.0)\r\n}\r\n";
  s += "Object \"stage\" {\r\n\tvisible 15\r\n\tshading 0\r\n\tfacet 59.5\r\n";
  s += "\tvertex " + std::to_string(tris.size() * 3) + " {\r\n";
  char line[128];
  for (const Tri& t : tris) {
    for (pf::Vec3 v : {t.a, t.b, t.c}) {
      // The file is right-handed: its Z is the game's -Z.
      std::snprintf(line, sizeof line, "\t\t%.9g %.9g %.9g\r\n", double(v.x), double(v.y), double(-v.z));
      s += line;
    }
  }
  s += "\t}\r\n\tface " + std::to_string(tris.size()) + " {\r\n";
  for (size_t i = 0; i < tris.size(); ++i) {
    std::snprintf(line, sizeof line, "\t\t3 V(%zu %zu %zu) M(0)\r\n", 3 * i, 3 * i + 1, 3 * i + 2);
    s += line;
  }
  s += "\t}\r\n}\r\nEof\r\n";
  return s;
}

}  // namespace stage_mesh
