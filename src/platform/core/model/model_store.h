// Model instances behind the facade's model handles. Each load makes a new
// instance over shared, immutable ModelData.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/model/model_data.h"

namespace pf {

struct ModelInstance {
  ModelDataPtr data;
  Mat4 world;                                // local -> world, row-vector convention
  // Skinned (posed) vertex positions and normals per frame, in model space;
  // empty when the model is not animated (use data->frames positions).
  std::vector<std::vector<Vec3>> posedPositions;
  std::vector<std::vector<Vec3>> posedNormals;  // per position
  uint64_t poseVersion = 0;                  // changes whenever the posed arrays change
};

// nullptr for an invalid handle. The pointer is valid until the next load or release.
const ModelInstance* findModelInstance(int handle);

}  // namespace pf
