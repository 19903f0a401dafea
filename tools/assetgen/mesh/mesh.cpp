/*
 * Implements the frame transforms and the mesh builder declared beside it. A Frame is copied and
 * returned changed, so calls chain, and each rotation or scale acts on the axes already set. Mesh
 * appends materials, vertices and faces to three vectors, and faces refer to vertices and
 * materials by index. flip and signedVolume take a starting face, so a caller can note faceCount
 * before building one solid and then check or turn only that solid.
 */
#include "mesh/mesh.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Mirrored when the scalar triple product of the axes is negative, e.g. after scaling by (-1, 1,
// 1): (-ax x ay) . az = -1.
bool Frame::mirrored() const { return pf::dot(pf::cross(ax, ay), az) < 0.0f; }

Frame Frame::moved(Vec3 o) const {
  Frame f = *this;
  // apply uses the current axes, so the offset is measured along the scaled and rotated axes, not
  // in world units.
  f.origin = apply(o);
  return f;
}

Frame Frame::scaled(Vec3 s) const {
  Frame f = *this;
  f.ax = ax * s.x;
  f.ay = ay * s.y;
  f.az = az * s.z;
  return f;
}

// Rotations turn the local axes among themselves; the sense follows the
// game's rotation matrices (about Y: +X turns toward -Z).
Frame Frame::rotatedX(float a) const {
  Frame f = *this;
  float c = std::cos(a), s = std::sin(a);
  // Only ay and az change; both lines read the untouched members of this, so the second does not
  // see the first's result.
  f.ay = ay * c + az * s;
  f.az = az * c - ay * s;
  return f;
}

Frame Frame::rotatedY(float a) const {
  Frame f = *this;
  float c = std::cos(a), s = std::sin(a);
  // E.g. a = pi/2 gives c = 0, s = 1 and a new ax of -az, so +X turns toward -Z as the comment
  // above states.
  f.ax = ax * c - az * s;
  f.az = ax * s + az * c;
  return f;
}

Frame Frame::rotatedZ(float a) const {
  Frame f = *this;
  float c = std::cos(a), s = std::sin(a);
  f.ax = ax * c + ay * s;
  f.ay = ay * c - ax * s;
  return f;
}

// Linear search by name: a later definition with an existing name returns the first index, and its
// other fields are ignored.
int Mesh::material(const MaterialDef& def) {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (materials_[i].name == def.name) return int(i);
  materials_.push_back(def);
  return int(materials_.size() - 1);
}

int Mesh::material(const std::string& name, Colour c, float emissive, float specular) {
  MaterialDef d;
  d.name = name;
  d.colour = c;
  d.emissive = emissive;
  d.specular = specular;
  // Specular materials get a power of 30 instead of the default 5.
  if (specular > 0) d.power = 30.0f;
  return material(d);
}

// Vertices are not deduplicated: each call adds a vertex, even at a position already present.
int Mesh::vertex(Vec3 p) {
  vertices_.push_back(p);
  return int(vertices_.size() - 1);
}

void Mesh::tri(int a, int b, int c, int m) {
  Face f;
  f.corners = 3;
  f.v[0] = a; f.v[1] = b; f.v[2] = c;
  f.material = m;
  faces_.push_back(f);
}

void Mesh::quad(int a, int b, int c, int d, int m) {
  Face f;
  f.corners = 4;
  f.v[0] = a; f.v[1] = b; f.v[2] = c; f.v[3] = d;
  f.material = m;
  faces_.push_back(f);
}

void Mesh::setFaceUvs(size_t face, const float (*uv)[2]) {
  Face& f = faces_[face];
  f.hasUv = true;
  // Reads exactly corners pairs, so uv must hold at least 3 or 4 entries for the face.
  for (int k = 0; k < f.corners; ++k) {
    f.uv[k][0] = uv[k][0];
    f.uv[k][1] = uv[k][1];
  }
}

void Mesh::flip(size_t first) {
  for (size_t i = first; i < faces_.size(); ++i) {
    Face& f = faces_[i];
    // Corners and UVs are reversed together, so each UV stays with its vertex.
    std::reverse(f.v, f.v + f.corners);
    std::reverse(f.uv, f.uv + f.corners);
  }
}

double Mesh::signedVolume(size_t first) const {
  double v = 0;
  for (size_t i = first; i < faces_.size(); ++i) {
    const Face& f = faces_[i];
    // Fans the face from corner 0: a quad gives triangles (0, 1, 2) and (0, 2, 3).
    for (int k = 1; k + 1 < f.corners; ++k) {
      Vec3 a = vertices_[size_t(f.v[0])], b = vertices_[size_t(f.v[k])], c = vertices_[size_t(f.v[k + 1])];
      // (b - a) x (c - a) points outward, so a . (b x c) / 6 sums to the volume.
      double bx = b.x, by = b.y, bz = b.z, cx = c.x, cy = c.y, cz = c.z;
      // The coordinates are promoted to double, so the sum over many faces is accumulated in
      // double precision.
      v += (a.x * (by * cz - bz * cy) + a.y * (bz * cx - bx * cz) + a.z * (bx * cy - by * cx)) / 6.0;
    }
  }
  return v;
}

Colour rgb255(int r, int g, int b, float alpha) {
  return Colour{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, alpha};
}

}  // namespace assetgen
