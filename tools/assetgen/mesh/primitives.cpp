/*
 * Builds closed solids into a Mesh through a Frame. Each primitive makes its shape in local
 * coordinates, maps every vertex with Frame::apply, and adds faces through helpers that reverse
 * the corner order when the frame mirrors. box emits six quads; lathe spins a 2D profile around
 * local Y and underlies cylinder, cone, frustum, sphere and dome; torus and extrusion build their
 * own grids, and extrusion triangulates its outline by ear clipping. Each of these notes the face
 * count before starting and aborts the program if the new faces enclose a non-positive signed
 * volume.
 */
#include "mesh/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {
namespace {

void emitQuad(Mesh& m, const Frame& f, Vec3 a, Vec3 b, Vec3 c, Vec3 d, int mat) {
  // Four fresh vertices per quad, so neighbouring box faces share no vertex.
  int ia = m.vertex(f.apply(a)), ib = m.vertex(f.apply(b)), ic = m.vertex(f.apply(c)), id = m.vertex(f.apply(d));
  // Under a mirroring frame the mapped corners would wind backwards; reading them in reverse
  // restores the outward front.
  if (f.mirrored()) m.quad(id, ic, ib, ia, mat);
  else m.quad(ia, ib, ic, id, mat);
}

// The same mirroring rule as emitQuad, applied to vertices that already exist.
void face(Mesh& m, const Frame& f, int a, int b, int c, int mat) {
  if (f.mirrored()) m.tri(c, b, a, mat);
  else m.tri(a, b, c, mat);
}

void face(Mesh& m, const Frame& f, int a, int b, int c, int d, int mat) {
  if (f.mirrored()) m.quad(d, c, b, a, mat);
  else m.quad(a, b, c, d, mat);
}

// A closed solid whose faces point inward is a generator bug: stop at once.
void expectOutward(const Mesh& m, size_t first, const char* what) {
  // Zero volume also aborts, e.g. for a flat solid.
  if (m.signedVolume(first) <= 0.0) {
    std::fprintf(stderr, "assetgen: %s was built inside out\n", what);
    std::abort();
  }
}

// Shoelace formula: positive for counter-clockwise points, e.g. the square (0,0), (1,0), (1,1),
// (0,1) gives 1.
float polygonArea(const std::vector<Vec2f>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2f& u = p[i];
    const Vec2f& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

bool insideTriangle(Vec2f p, Vec2f a, Vec2f b, Vec2f c) {
  auto side = [](Vec2f o, Vec2f u, Vec2f q) { return (u.x - o.x) * (q.y - o.y) - (u.y - o.y) * (q.x - o.x); };
  // Strict inequalities: a point on an edge or corner counts as outside, so it does not block an
  // ear.
  return side(a, b, p) > 0 && side(b, c, p) > 0 && side(c, a, p) > 0;
}

// Ear clipping of a counter-clockwise polygon; triangles as index triples.
std::vector<int> triangulate(const std::vector<Vec2f>& p) {
  std::vector<int> idx(p.size()), out;
  for (size_t i = 0; i < p.size(); ++i) idx[i] = int(i);
  int guard = 0;
  // guard caps the loop at 10000 passes.
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vec2f a = p[size_t(ia)], b = p[size_t(ib)], c = p[size_t(ic)];
      // A corner that turns clockwise or is collinear cannot be an ear.
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
      bool empty = true;
      for (int k : idx)
        if (k != ia && k != ib && k != ic && insideTriangle(p[size_t(k)], a, b, c)) { empty = false; break; }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Removes the ear's middle point, so its two neighbours become adjacent.
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    // If no ear is found the loop stops; if more than three points remain, they add no triangles.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

void box(Mesh& m, const Frame& f, Vec3 s, int mat) {
  size_t first = m.faceCount();
  // s is the full size along each local axis, and h is half of it.
  Vec3 h{s.x * 0.5f, s.y * 0.5f, s.z * 0.5f};
  // Each face: centre c, tangents u, v with u x v = outward normal.
  struct Side { Vec3 n, u, v; };
  const Side sides[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  auto mul = [](Vec3 a, Vec3 b) { return Vec3{a.x * b.x, a.y * b.y, a.z * b.z}; };
  for (const Side& sd : sides) {
    // E.g. the +X side with s = (2, 4, 6): c = (1,0,0), u = (0,2,0), v = (0,0,3), and the corners
    // run (1,-2,-3), (1,2,-3), (1,2,3), (1,-2,3).
    Vec3 c = mul(sd.n, h), u = mul(sd.u, h), v = mul(sd.v, h);
    emitQuad(m, f, c - u - v, c + u - v, c + u + v, c - u + v, mat);
  }
  expectOutward(m, first, "a box");
}

// Profile points are (radius, height); each consecutive pair becomes one band of seg faces around
// local Y. A capMat below 0 means the caps use mat.
void lathe(Mesh& m, const Frame& f, const std::vector<Vec2f>& prof, int seg, int mat, bool smooth, int capMat) {
  size_t first = m.faceCount();
  if (capMat < 0) capMat = mat;
  auto at = [&](size_t i, int j) {
    // j % seg lets j = seg wrap back to the first angle, closing the ring.
    float a = 2.0f * kPi * float(j % seg) / float(seg);
    return Vec3{prof[i].x * std::cos(a), prof[i].y, prof[i].x * std::sin(a)};
  };
  // One ring of shared vertices per profile point (a pole is a single vertex).
  std::vector<std::vector<int>> ring;
  if (smooth) {
    for (size_t i = 0; i < prof.size(); ++i) {
      std::vector<int> r;
      // A point on the axis gets one vertex repeated seg times, so all the pole faces meet at a
      // single point.
      if (prof[i].x == 0.0f) r.assign(size_t(seg), m.vertex(f.apply(Vec3{0, prof[i].y, 0})));
      else for (int j = 0; j < seg; ++j) r.push_back(m.vertex(f.apply(at(i, j))));
      ring.push_back(r);
    }
  }
  for (size_t i = 0; i + 1 < prof.size(); ++i) {
    // Where one end of a band lies on the axis, its quads collapse to triangles; a band with both
    // ends on the axis adds nothing.
    bool lowPole = prof[i].x == 0.0f, highPole = prof[i + 1].x == 0.0f;
    if (lowPole && highPole) continue;
    for (int j = 0; j < seg; ++j) {
      int j1 = (j + 1) % seg;
      int l0, u0, u1, l1;
      if (smooth) {
        l0 = ring[i][size_t(j)]; u0 = ring[i + 1][size_t(j)]; u1 = ring[i + 1][size_t(j1)]; l1 = ring[i][size_t(j1)];
      } else {
        // Unsmoothed bands give each face its own four vertices, so neighbouring faces share none.
        l0 = m.vertex(f.apply(at(i, j))); u0 = m.vertex(f.apply(at(i + 1, j)));
        u1 = m.vertex(f.apply(at(i + 1, j1))); l1 = m.vertex(f.apply(at(i, j1)));
      }
      if (lowPole) face(m, f, l0, u0, u1, mat);
      else if (highPole) face(m, f, l0, u0, l1, mat);
      else face(m, f, l0, u0, u1, l1, mat);
    }
  }
  // Flat caps with their own vertices.
  auto cap = [&](size_t i, bool top) {
    // Cap vertices are never shared with the sides. The top cap is wound c, b, a and the bottom c,
    // a, b, so each faces away from the solid.
    int c = m.vertex(f.apply(Vec3{0, prof[i].y, 0}));
    std::vector<int> r;
    for (int j = 0; j < seg; ++j) r.push_back(m.vertex(f.apply(at(i, j))));
    for (int j = 0; j < seg; ++j) {
      int a = r[size_t(j)], b = r[size_t((j + 1) % seg)];
      if (top) face(m, f, c, b, a, capMat);
      else face(m, f, c, a, b, capMat);
    }
  };
  // Only an end off the axis gets a cap; a profile ending at a pole is already closed there.
  if (prof.front().x != 0.0f) cap(0, false);
  if (prof.back().x != 0.0f) cap(prof.size() - 1, true);
  expectOutward(m, first, "a lathe solid");
}

void cylinder(Mesh& m, const Frame& f, float r, float h, int seg, int mat, bool smooth, int capMat) {
  // The profile runs from (r, 0) to (r, h): the base sits at the frame origin and the top at
  // height h.
  lathe(m, f, {{r, 0}, {r, h}}, seg, mat, smooth, capMat);
}

void cone(Mesh& m, const Frame& f, float r, float h, int seg, int mat) {
  // The profile ends on the axis, so only the base is capped.
  lathe(m, f, {{r, 0}, {0, h}}, seg, mat, true);
}

void frustum(Mesh& m, const Frame& f, float r0, float r1, float h, int seg, int mat, bool smooth, int capMat) {
  lathe(m, f, {{r0, 0}, {r1, h}}, seg, mat, smooth, capMat);
}

void sphere(Mesh& m, const Frame& f, float r, int rings, int seg, int mat) {
  std::vector<Vec2f> prof;
  for (int i = 0; i <= rings; ++i) {
    float a = -kPi / 2 + kPi * float(i) / float(rings);
    // Angles run from -pi/2 to pi/2, e.g. rings = 2 gives heights -r, 0 and r. The end radii are
    // forced to exactly 0, because float cos at the poles is not exactly zero and lathe would
    // otherwise add a tiny cap.
    prof.push_back({i == 0 || i == rings ? 0.0f : r * std::cos(a), r * std::sin(a)});
  }
  lathe(m, f, prof, seg, mat, true);
}

void dome(Mesh& m, const Frame& f, float r, int rings, int seg, int mat, int capMat) {
  std::vector<Vec2f> prof;
  for (int i = 0; i <= rings; ++i) {
    // A quarter arc from full radius at height 0 up to the pole; the flat base at height 0 is
    // capped with capMat.
    float a = kPi / 2 * float(i) / float(rings);
    prof.push_back({i == rings ? 0.0f : r * std::cos(a), r * std::sin(a)});
  }
  lathe(m, f, prof, seg, mat, true, capMat);
}

// R is the distance from the axis to the tube's centre and r is the tube's radius; rs steps around
// the axis and ts steps around the tube.
void torus(Mesh& m, const Frame& f, float R, float r, int rs, int ts, int mat) {
  size_t first = m.faceCount();
  std::vector<int> idx;
  for (int i = 0; i < rs; ++i) {
    float t = 2.0f * kPi * float(i) / float(rs);
    for (int j = 0; j < ts; ++j) {
      float p = 2.0f * kPi * float(j) / float(ts);
      float w = R + r * std::cos(p);
      idx.push_back(m.vertex(f.apply(Vec3{w * std::cos(t), r * std::sin(p), w * std::sin(t)})));
    }
  }
  // The modulo wraps i = rs and j = ts back to the first ring and point, closing the surface
  // without seam vertices.
  auto v = [&](int i, int j) { return idx[size_t((i % rs) * ts + (j % ts))]; };
  for (int i = 0; i < rs; ++i)
    for (int j = 0; j < ts; ++j) face(m, f, v(i, j), v(i, j + 1), v(i + 1, j + 1), v(i + 1, j), mat);
  expectOutward(m, first, "a torus");
}

void extrusion(Mesh& m, const Frame& f, std::vector<Vec2f> poly, float depth, int mat, bool smoothSides,
               int sideMat) {
  size_t first = m.faceCount();
  if (sideMat < 0) sideMat = mat;
  // The outline is turned counter-clockwise, as triangulate and the side winding assume.
  if (polygonArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  // The solid is centred on the local XY plane and spans depth along local Z.
  float z0 = -depth * 0.5f, z1 = depth * 0.5f;
  size_t n = poly.size();
  auto p3 = [&](size_t i, float z) { return f.apply(Vec3{poly[i % n].x, poly[i % n].y, z}); };
  std::vector<int> lo, hi;
  if (smoothSides)
    for (size_t i = 0; i < n; ++i) { lo.push_back(m.vertex(p3(i, z0))); hi.push_back(m.vertex(p3(i, z1))); }
  for (size_t i = 0; i < n; ++i) {
    size_t k = (i + 1) % n;
    if (smoothSides) face(m, f, lo[i], lo[k], hi[k], hi[i], sideMat);
    else {
      int a = m.vertex(p3(i, z0)), b = m.vertex(p3(k, z0)), c = m.vertex(p3(k, z1)), d = m.vertex(p3(i, z1));
      face(m, f, a, b, c, d, sideMat);
    }
  }
  std::vector<int> tris = triangulate(poly);
  std::vector<int> front, back;
  // The front and back caps get their own vertices, separate from the sides.
  for (size_t i = 0; i < n; ++i) { front.push_back(m.vertex(p3(i, z1))); back.push_back(m.vertex(p3(i, z0))); }
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    size_t a = size_t(tris[t]), b = size_t(tris[t + 1]), c = size_t(tris[t + 2]);
    face(m, f, front[a], front[b], front[c], mat);
    // The back cap uses each triangle reversed, so it faces -Z.
    face(m, f, back[c], back[b], back[a], mat);
  }
  expectOutward(m, first, "an extrusion");
}

// Returns a frame whose local Y is dir, so a lathe solid built in it stands along dir; ax is
// normalised, so dir should be unit length.
Frame frameAlong(Vec3 origin, Vec3 dir) {
  Frame f;
  f.origin = origin;
  f.ay = dir;
  // The reference axis is chosen away from dir so that the cross product is not near zero, e.g. a
  // dir straight up uses +X.
  Vec3 ref = std::fabs(dir.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  // ax, ay, az must keep the solids' handedness: ax = ay x ref, az = ax x ay.
  f.ax = pf::normalize(pf::cross(dir, ref));
  f.az = pf::cross(f.ax, dir);
  // az is negated if needed, so the frame never mirrors.
  if (f.mirrored()) f.az = -f.az;
  return f;
}

void rod(Mesh& m, Vec3 from, Vec3 to, float r, int seg, int mat, bool smooth) {
  Vec3 d = to - from;
  float len = pf::length(d);
  // The cylinder is built along the unit direction with height len, so it runs from from to to.
  cylinder(m, frameAlong(from, d * (1.0f / len)), r, len, seg, mat, smooth);
}

}  // namespace assetgen
