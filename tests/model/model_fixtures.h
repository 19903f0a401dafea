// Tiny model and motion files built in code, and a scratch folder for the
// tests that load through paths.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/model/model_data.h"

namespace fixtures {

struct PmdVertex {
  pf::Vec3 position, normal{0, 1, 0};
  pf::Vec2 uv;
  uint16_t bone0 = 0, bone1 = 0;
  uint8_t weight0 = 100;  // percent for bone0
};
struct PmdMaterial {
  float diffuse[4] = {1, 1, 1, 1};
  float power = 5;
  float specular[3] = {0, 0, 0};
  float ambient[3] = {0.5f, 0.5f, 0.5f};
  uint32_t indexCount = 0;
  std::string texture;
};
struct PmdBone {
  std::string name;  // raw bytes
  uint16_t parent = 0xFFFF;
  pf::Vec3 head;
};
struct Pmd {
  std::string name = "fixture";
  std::vector<PmdVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<PmdMaterial> materials;
  std::vector<PmdBone> bones;
};

// The bytes, and where each count field was written (for corrupting them).
struct Bytes {
  std::string data;
  std::map<std::string, size_t> offset;
};

Bytes pmdBytes(const Pmd& pmd);

// Two bones: "root" at the origin and "arm" at (0, 1, 0), parent root; one
// triangle-pair strip of four vertices weighted to them.
Pmd twoBoneRig();

struct VmdKey {
  std::string bone;  // raw bytes
  uint32_t frame = 0;
  pf::Vec3 translation;
  pf::Quat rotation;
  uint8_t curve[4] = {20, 20, 107, 107};  // x1 y1 x2 y2 of every channel (linear)
};

Bytes vmdBytes(const std::vector<VmdKey>& keys, bool oldHeader = false);

pf::Quat aboutZ(float radians);

// A fresh folder for this test binary; files written there are removed with it.
std::string scratchDir();
std::string writeFile(const std::string& name, const std::string& bytes);  // returns the path

inline const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace fixtures
