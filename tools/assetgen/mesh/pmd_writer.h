// MikuMikuDance .pmd model and .vmd motion writers. Both formats are
// left-handed like the game's world, so the mesh is written as it is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/mesh.h"

namespace assetgen {

struct PmdBone {
  std::string name;       // ASCII, at most 15 bytes so motions can address it
  int parent = -1;
  Vec3 head;
  uint8_t type = 1;       // 0 rotate, 1 rotate + move
};

// Two-bone skin of one mesh vertex: weight0 percent on bone0, the rest on bone1.
struct PmdSkin {
  uint16_t bone0 = 0, bone1 = 0;
  uint8_t weight0 = 100;
};

std::string writePmd(const Mesh& mesh, const std::vector<PmdSkin>& skin, const std::vector<PmdBone>& bones,
                     const std::string& modelName, const std::string& comment);

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
};
Quaternion axisAngle(Vec3 unitAxis, float radians);

struct VmdKey {
  std::string bone;
  uint32_t frame = 0;
  Vec3 translation;
  Quaternion rotation;
};

std::string writeVmd(const std::string& modelName, const std::vector<VmdKey>& keys);

}  // namespace assetgen
