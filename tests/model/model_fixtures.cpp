/*
 * Builds small binary model and motion files in memory for reader tests, and writes files into a
 * scratch folder for this process. Writer appends values as raw bytes to a Bytes. It also records,
 * by name, the offset where each count field begins, so tests can corrupt those fields afterwards.
 * pmdBytes and vmdBytes drive Writer field by field in file order. writeFile goes through
 * scratchDir, which creates the folder when needed; a global test environment deletes the folder
 * when the program ends.
 */
#include "model/model_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fixtures {

namespace {

// Values are copied in host byte order, so the files are little-endian only on little-endian
// hosts.
struct Writer {
  Bytes out;
  void raw(const void* p, size_t n) { out.data.append(static_cast<const char*>(p), n); }
  void u8(uint8_t v) { raw(&v, 1); }
  void u16(uint16_t v) { raw(&v, 2); }
  void u32(uint32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void vec3(pf::Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  // A fixed-width field is cut to field bytes or padded with zeros. For example, "comment" in a
  // 256-byte field becomes 7 letters and 249 zero bytes. A string of exactly field bytes gets no
  // terminator.
  void text(const std::string& s, size_t field) {
    std::string f = s.substr(0, field);
    f.resize(field, '\0');
    raw(f.data(), field);
  }
  // Records the offset before the next write, so offset["vertexCount"] is where the count itself
  // starts. Reusing a name overwrites the earlier entry.
  void mark(const char* name) { out.offset[name] = out.data.size(); }
};

}  // namespace

// Vertex, index and material counts are written as 32-bit values. Bone, IK and morph counts are
// 16-bit, so more than 65535 bones would wrap.
Bytes pmdBytes(const Pmd& pmd) {
  Writer w;
  w.raw("Pmd", 3);
  w.f32(1.0f);
  w.text(pmd.name, 20);
  w.text("comment", 256);
  w.mark("vertexCount");
  w.u32(uint32_t(pmd.vertices.size()));
  w.mark("vertices");
  for (const PmdVertex& v : pmd.vertices) {
    w.vec3(v.position);
    w.vec3(v.normal);
    w.f32(v.uv.x);
    w.f32(v.uv.y);
    w.u16(v.bone0);
    w.u16(v.bone1);
    w.u8(v.weight0);
    w.u8(0);
  }
  w.mark("indexCount");
  w.u32(uint32_t(pmd.indices.size()));
  w.mark("indices");
  for (uint16_t i : pmd.indices) w.u16(i);
  w.mark("materialCount");
  w.u32(uint32_t(pmd.materials.size()));
  w.mark("materials");
  for (const PmdMaterial& m : pmd.materials) {
    for (float f : m.diffuse) w.f32(f);
    w.f32(m.power);
    for (float f : m.specular) w.f32(f);
    for (float f : m.ambient) w.f32(f);
    w.u8(0xFF);
    w.u8(1);
    w.u32(m.indexCount);
    w.text(m.texture, 20);
  }
  w.mark("boneCount");
  w.u16(uint16_t(pmd.bones.size()));
  w.mark("bones");
  for (const PmdBone& b : pmd.bones) {
    w.text(b.name, 20);
    w.u16(b.parent);
    w.u16(0xFFFF);
    w.u8(0);
    w.u16(0);
    w.vec3(b.head);
  }
  w.mark("ikCount");
  w.u16(0);
  w.mark("morphCount");
  w.u16(0);
  w.u8(0);  // morph display list
  w.u8(0);  // bone group names
  w.mark("boneDisplayCount");
  w.u32(0);
  // "end" records the total length, so tests can cut the file short at a known point.
  w.mark("end");
  return w.out;
}

Pmd twoBoneRig() {
  Pmd p;
  p.bones = {{"root", 0xFFFF, {0, 0, 0}}, {"arm", 0, {0, 1, 0}}};
  p.vertices = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1}, 0, 0, 100},  // root only
      {{1, 1, 0}, {0, 0, -1}, {1, 1}, 0, 1, 50},   // half and half
      {{0, 2, 0}, {0, 0, -1}, {0, 0}, 1, 1, 100},  // arm only
      {{-1, 1, 0}, {1, 0, 0}, {1, 0}, 0, 1, 0},    // weight 0 on root: arm only
  };
  // Two triangles, (0, 1, 2) and (0, 2, 3), share the edge 0–2. The one material covers all six
  // indices, matching its indexCount of 6.
  p.indices = {0, 1, 2, 0, 2, 3};
  PmdMaterial m;
  m.diffuse[0] = 0.9f;
  m.indexCount = 6;
  m.texture = "skin.png*shine.sph";
  p.materials = {m};
  return p;
}

// The old header uses a 10-byte model name and the newer one a 20-byte name. Each bone key is a
// 15-byte name, the frame, the translation, the rotation as x, y, z, w, and a 64-byte
// interpolation block.
Bytes vmdBytes(const std::vector<VmdKey>& keys, bool oldHeader) {
  Writer w;
  if (oldHeader) {
    w.text("Vocaloid Motion Data file", 30);
    w.text("model", 10);
  } else {
    w.text("Vocaloid Motion Data 0002", 30);
    w.text("model", 20);
  }
  w.mark("boneKeyCount");
  w.u32(uint32_t(keys.size()));
  w.mark("boneKeys");
  for (const VmdKey& k : keys) {
    w.text(k.bone, 15);
    w.u32(k.frame);
    w.vec3(k.translation);
    w.f32(k.rotation.x);
    w.f32(k.rotation.y);
    w.f32(k.rotation.z);
    w.f32(k.rotation.w);
    // Row 0 as MMD writes it, rows 1..3 shifted left with MMD's tails.
    uint8_t row[16];
    // row[p * 4 + c] = curve[p] groups the row by control value. For the default {20, 20, 107,
    // 107}, the first four bytes are 20 and the last four are 107.
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < 4; ++p) row[p * 4 + c] = k.curve[p];
    uint8_t block[64];
    for (int r = 0; r < 4; ++r)
      for (int i = 0; i < 16; ++i) block[r * 16 + i] = i + r < 16 ? row[i + r] : (i + r == 16 ? 1 : 0);
    w.raw(block, 64);
  }
  w.mark("morphCount");
  // Five zero counts follow the bone keys; "morphCount" marks the first of them.
  for (int section = 0; section < 5; ++section) w.u32(0);  // morph, camera, light, shadow, visibility
  w.mark("end");
  return w.out;
}

// Half-angle quaternion: aboutZ(pi) is about (0, 0, 1, 0), since cos(pi / 2) rounds to nearly
// zero.
pf::Quat aboutZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }

namespace {

std::string scratchPath() {
  // The process id keeps test programs running at the same time out of each other's folders.
  return ::testing::TempDir() + "dorvane_model_tests_" + std::to_string(getpid()) + "/";
}

// Removes the scratch folder when the test program ends.
class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a missing folder or a failed removal from throwing at exit.
    std::filesystem::remove_all(scratchPath(), ignored);
  }
};

// Registered during static initialisation. gtest takes ownership of the environment and runs its
// TearDown after all tests.
[[maybe_unused]] ::testing::Environment* const kCleanup =
    ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

}  // namespace

std::string scratchDir() {
  const std::string dir = scratchPath();
  // create_directories does nothing if the folder exists, so repeated calls return the same path.
  std::filesystem::create_directories(dir);
  return dir;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
  const std::string path = scratchDir() + name;
  // Creates any subfolders named in name, such as "instances/".
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // path is returned. A failed open is not reported.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

}  // namespace fixtures
