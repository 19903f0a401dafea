// The model group's own view of an instance: transform inputs, collision
// grids and animation attachments next to the ModelInstance the renderer
// reads. Shared by the model, collision and animation operations.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/collision/collision_grid.h"
#include "platform/core/model/model_store.h"

namespace pf {

// One prepared collision grid of an instance: a frame, or the whole model.
// Moving instances are refreshed every frame, so the grid is kept in model
// space (rebuilt only when the pose changes) and queries are mapped through
// the transform snapshot taken at the last setup or refresh. A transform that
// is not a rotation with uniform scale falls back to a world-space grid.
struct CollisionSlot {
  CollisionGrid grid;            // model space, or world space when !mapped
  int divisions[3] = {8, 8, 8};  // used when a query or refresh comes first
  bool ready = false;
  bool mapped = false;           // grid is in model space; map queries through world
  bool identity = true;          // world is the identity: no mapping at all
  uint64_t gridPose = 0;         // poseVersion the model-space grid was built from
  Mat4 world, inverse;           // snapshot of the transform
  float scale = 1;               // uniform scale of the snapshot
};

struct Attachment {
  MotionDataPtr motion;  // null: a free slot
  std::vector<int> trackOfBone;
  float time = 0;
  uint64_t setOrder = 0;  // when its time was last set (newest poses the model)
};

struct InstanceState {
  ModelInstance view;
  Vec3 position, scale{1, 1, 1}, angles;
  bool useAxes = false;  // setModelAxes rather than setModelRotation
  Vec3 axisZ{0, 0, 1}, axisY{0, 1, 0};
  float twist = 0;
  std::vector<CollisionSlot> collision;  // [0] whole model, [f + 1] frame f
  std::vector<Attachment> attachments;
  uint64_t setCounter = 0;
};

// nullptr for an invalid handle.
InstanceState* findInstanceState(int handle);

// Motion data by path, parsed once (null when missing or broken).
MotionDataPtr loadMotionCached(const std::string& path);

}  // namespace pf
