// The model group's own view of an instance: transform inputs, collision
// trees and animation attachments next to the ModelInstance the renderer
// reads. Shared by the model, collision and animation operations.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/collision/collision_tree.h"
#include "platform/core/model/model_store.h"

namespace pf {

// One prepared collision tree of an instance: a frame, or the whole model.
// Moving instances are refreshed every frame, so the tree is kept in model
// space (rebuilt only when the pose changes) and queries are mapped through
// the transform snapshot taken at the last setup or refresh. A transform that
// is not a rotation with uniform scale falls back to a world-space tree.
// An unposed model-space tree depends on the model data alone, so every
// instance of a file shares one (the enemy records load the same few models
// dozens of times); posed and world-space trees are the slot's own.
struct CollisionSlot {
  const CollisionTree& tree() const { return shared ? *shared : own; }
  std::shared_ptr<const CollisionTree> shared;  // the model's rest-pose tree
  CollisionTree own;             // model space, or world space when !mapped
  bool ready = false;
  bool mapped = false;           // tree is in model space; map queries through world
  bool identity = true;          // world is the identity: no mapping at all
  uint64_t treePose = 0;         // poseVersion the model-space tree was built from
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

// The slot of `frame` in InstanceState::collision, or -1 when out of range.
int collisionSlot(const InstanceState& s, int frame);
// Prepares the slot as a setup at transform `world` would have; the
// instance's own transform is left alone.
void prepareCollisionAt(InstanceState& s, int slot, const Mat4& world);

// The rest-pose model-space tree of `slot` (as InstanceState::collision) of
// the model data, shared by its instances; empty until someone builds it.
// Dropped with the models.
std::shared_ptr<const CollisionTree>& restPoseTree(const ModelData* data, int slot);

// Motion data by path, parsed once (null when missing or broken).
MotionDataPtr loadMotionCached(const std::string& path);

}  // namespace pf
