/*
 * Encodes MikuMikuDance models and motions as little-endian bytes through ByteWriter. writePmd
 * writes, in order: the header, then vertices with computed normals and their skin weights, then a
 * triangle index list regrouped by material, then materials with their counts into that list, then
 * bones, and finally zero counts for every remaining section. writeVmd writes bone keys sorted by
 * bone, then by frame, each carrying one shared linear interpolation block. axisAngle builds the
 * rotation quaternions that the keys carry.
 */
#include "mesh/pmd_writer.h"

#include <algorithm>
#include <cmath>

#include "mesh/binary.h"

namespace assetgen {
namespace {

void vec3(ByteWriter& w, Vec3 v) { w.f32(v.x); w.f32(v.y); w.f32(v.z); }

// Area-weighted vertex normals from the faces that use each vertex.
std::vector<Vec3> vertexNormals(const Mesh& mesh) {
  std::vector<Vec3> n(mesh.vertices().size());
  for (const Face& f : mesh.faces())
    for (int k = 1; k + 1 < f.corners; ++k) {
      Vec3 a = mesh.vertices()[size_t(f.v[0])], b = mesh.vertices()[size_t(f.v[k])],
           c = mesh.vertices()[size_t(f.v[k + 1])];
      // The cross product is not normalised: its length is twice the triangle's area, so larger
      // triangles weigh more in each vertex's sum.
      Vec3 fn = pf::cross(b - a, c - a);
      for (int i : {f.v[0], f.v[k], f.v[k + 1]}) n[size_t(i)] += fn;
    }
  for (Vec3& v : n) v = pf::normalizeOr(v, Vec3{0, 1, 0});
  return n;
}

}  // namespace

std::string writePmd(const Mesh& mesh, const std::vector<PmdSkin>& skin, const std::vector<PmdBone>& bones,
                     const std::string& modelName, const std::string& comment) {
  ByteWriter w;
  w.raw("Pmd", 3);
  w.f32(1.0f);
  w.text(modelName, 20);
  w.text(comment, 256);

  std::vector<Vec3> normals = vertexNormals(mesh);
  w.u32(uint32_t(mesh.vertices().size()));
  // skin is indexed by vertex, so it needs one entry per mesh vertex.
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    vec3(w, mesh.vertices()[i]);
    vec3(w, normals[i]);
    // UV is always written as zero, even for faces that carry UVs.
    w.f32(0.0f);
    w.f32(0.0f);
    w.u16(skin[i].bone0);
    w.u16(skin[i].bone1);
    w.u8(skin[i].weight0);
    w.u8(1);  // no outline
  }

  // Materials partition the index list in order: group the triangles by material.
  std::vector<std::vector<uint16_t>> byMaterial(mesh.materials().size());
  for (const Face& f : mesh.faces())
    for (int k = 1; k + 1 < f.corners; ++k)
      for (int i : {f.v[0], f.v[k], f.v[k + 1]}) byMaterial[size_t(f.material)].push_back(uint16_t(i));
  uint32_t indexCount = 0;
  for (const auto& list : byMaterial) indexCount += uint32_t(list.size());
  w.u32(indexCount);
  for (const auto& list : byMaterial)
    for (uint16_t i : list) w.u16(i);

  w.u32(uint32_t(mesh.materials().size()));
  for (size_t m = 0; m < mesh.materials().size(); ++m) {
    const MaterialDef& d = mesh.materials()[m];
    Colour c = d.colour;
    w.f32(c.r); w.f32(c.g); w.f32(c.b); w.f32(c.a);
    w.f32(d.power);
    // Specular and ambient colours are the base colour scaled, e.g. colour (1, 0.5, 0) with
    // specular 0.2 gives (0.2, 0.1, 0).
    w.f32(c.r * d.specular); w.f32(c.g * d.specular); w.f32(c.b * d.specular);
    w.f32(c.r * d.ambient); w.f32(c.g * d.ambient); w.f32(c.b * d.ambient);
    w.u8(0xFF);  // no toon ramp
    w.u8(0);     // no outline
    // This count tells the reader how many consecutive indices belong to material m, which is why
    // the index list above was written grouped in material order.
    w.u32(uint32_t(byMaterial[m].size()));
    // The texture field is left empty even when the material names a texture.
    w.text("", 20);
  }

  w.u16(uint16_t(bones.size()));
  for (const PmdBone& b : bones) {
    w.text(b.name, 20);
    // A negative parent is written as 0xFFFF, meaning no parent.
    w.u16(b.parent < 0 ? 0xFFFF : uint16_t(b.parent));
    w.u16(0xFFFF);  // no tail
    w.u8(b.type);
    w.u16(0);
    vec3(w, b.head);
  }
  w.u16(0);         // IK chains
  w.u16(0);         // morphs
  w.u8(0);          // morph display list
  w.u8(0);          // bone group names
  w.u32(0);         // bone display entries
  w.u8(0);          // no English names
  // Ten names, toon01.bmp to toon10.bmp; the leading zero is added only below 10.
  for (int i = 1; i <= 10; ++i) w.text("toon" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp", 100);
  w.u32(0);         // rigid bodies
  w.u32(0);         // joints
  return w.bytes();
}

// Quaternion for r radians about a unit axis: sin(r/2) on the vector part and cos(r/2) as w, e.g.
// pi about Y gives about (0, 1, 0, 0).
Quaternion axisAngle(Vec3 a, float r) {
  float s = std::sin(r * 0.5f);
  return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(r * 0.5f)};
}

std::string writeVmd(const std::string& modelName, const std::vector<VmdKey>& keys) {
  ByteWriter w;
  w.text("Vocaloid Motion Data 0002", 30);
  w.text(modelName, 20);
  std::vector<VmdKey> sorted = keys;
  // The sort is stable, so keys with the same bone and frame keep their given order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const VmdKey& a, const VmdKey& b) {
    return a.bone != b.bone ? a.bone < b.bone : a.frame < b.frame;
  });
  // Linear curves on every channel, laid out as the four shifted rows.
  uint8_t row[16];
  // For each of the four channels, both control points have equal x and y, (20, 20) and (107,
  // 107), so they lie on the diagonal and every curve is a straight line.
  for (int c = 0; c < 4; ++c) { row[c] = 20; row[4 + c] = 20; row[8 + c] = 107; row[12 + c] = 107; }
  uint8_t interp[64];
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 16; ++i) {
      int src = i + r;
      // Row r is the base row shifted left by r bytes and padded with 1 and then zeros, e.g. row 1
      // ends in 107, 1 and row 3 ends in 107, 1, 0, 0.
      interp[r * 16 + i] = src < 16 ? row[src] : (src == 16 ? 1 : 0);
    }
  w.u32(uint32_t(sorted.size()));
  for (const VmdKey& k : sorted) {
    // The bone name field is 15 bytes, which is where the 15-byte limit on PmdBone names comes
    // from.
    w.text(k.bone, 15);
    w.u32(k.frame);
    vec3(w, k.translation);
    w.f32(k.rotation.x); w.f32(k.rotation.y); w.f32(k.rotation.z); w.f32(k.rotation.w);
    w.raw(interp, 64);
  }
  for (int i = 0; i < 5; ++i) w.u32(0);  // morph, camera, light, self-shadow, visibility
  return w.bytes();
}

}  // namespace assetgen
