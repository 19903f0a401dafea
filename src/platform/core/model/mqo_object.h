// One .mqo object as read from the file (right-handed, file coordinates),
// before mirror expansion, triangulation and the switch to game space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/base/math.h"
#include "platform/core/model/model_data.h"

namespace pf {

struct MqoFace {
  uint32_t first = 0;  // into MqoObject::corners / cornerUvs
  uint32_t count = 0;  // corners (3 or more; lines are dropped while reading)
  int material = -1;
};

struct MqoObject {
  std::string name;          // UTF-8
  int visible = 15;          // 0 = hidden in the editor
  int shading = 1;           // 0 flat, 1 smooth
  float facet = 59.5f;       // smoothing angle, degrees
  int mirror = 0;            // 0 none, 1 separate, 2 connected
  int mirrorAxis = 1;        // bits: 1 X, 2 Y, 4 Z
  float mirrorDistance = 0;  // weld distance for connected mirrors
  std::vector<Vec3> vertices;
  std::vector<uint32_t> corners;
  std::vector<Vec2> cornerUvs;
  std::vector<MqoFace> faces;
};

// Adds the mirrored halves an object only shows in the editor.
void expandMirrors(MqoObject& object);

// Triangulates (fans: (0,1,2), (0,2,3), ...), negates Z (corner order kept,
// so a face clockwise from its front stays clockwise in the left-handed game
// world) and computes the corner normals from `shading` and `facet`.
MeshFrame buildMqoFrame(const MqoObject& object);

}  // namespace pf
