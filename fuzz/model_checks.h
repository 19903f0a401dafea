// What the model readers promise the rest of the game about anything they
// accept: every index in range. The renderer, the skinning and the collision
// index with these values unchecked, so a broken promise is a fault even
// when the reader itself did not crash.
#pragma once

#include <cstdlib>

#include "platform/core/model/model_data.h"

inline void checkAcceptedModel(const pf::ModelData& model) {
  const size_t bones = model.bones.size();
  for (const pf::Bone& bone : model.bones)
    if (bone.parent < -1 || bone.parent >= int(bones)) std::abort();
  for (const pf::MeshFrame& frame : model.frames) {
    for (const pf::Triangle& t : frame.triangles) {
      for (uint32_t v : t.v)
        if (v >= frame.positions.size()) std::abort();
      if (t.material < -1 || t.material >= int(model.materials.size())) std::abort();
    }
    if (!frame.skin.empty() && frame.skin.size() != frame.positions.size()) std::abort();
    if (bones > 0)
      for (const pf::SkinWeight& s : frame.skin)
        if (s.bone0 >= bones || s.bone1 >= bones) std::abort();
  }
}
