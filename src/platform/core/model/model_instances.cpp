// Model handles: loading through the data cache, and instance transforms.
#include "platform/core/model/model_instances.h"

#include <bit>
#include <map>
#include <memory>

#include "platform/core/base/load_report.h"
#include "platform/core/base/services.h"
#include "platform/core/model/model_readers.h"
#include "platform/platform.h"

namespace pf {

namespace {

// One process-wide registry. Handles are indices into `instances`, and the two maps cache parsed
// data by path.
struct ModelStore {
  std::vector<std::unique_ptr<InstanceState>> instances;
  std::map<std::string, ModelDataPtr> models;
  std::map<std::string, MotionDataPtr> motions;
  // Keyed by the data's address: `models` keeps every keyed data alive
  // until both are cleared together.
  std::map<std::pair<const ModelData*, int>, std::shared_ptr<const CollisionTree>> restTrees;
};

// A function-local static, so the store is built on first use rather than at static-initialisation
// time.
ModelStore& store() {
  static ModelStore s;
  return s;
}

// Rows X, Y, Z of an orientation whose local Z runs along `z` with `y` as
// the up hint (left-handed: X = Y x Z). Zero or parallel inputs fall back
// to world axes so that no NaN reaches a matrix.
Mat4 axesMatrix(Vec3 zAxis, Vec3 yAxis) {
  // Each step falls back when its cross product vanishes: the given up hint, then world Y, then
  // world -Z, and finally world X. Example: z = (0,1,0) with hint (0,1,0) gives a zero cross and a
  // zero cross with Y, so x comes from cross((0,0,-1), z).
  const Vec3 z = normalizeOr(zAxis, Vec3{0, 0, 1});
  Vec3 x = normalizeOr(cross(yAxis, z), Vec3{});
  if (x == Vec3{}) x = normalizeOr(cross(Vec3{0, 1, 0}, z), Vec3{});
  if (x == Vec3{}) x = normalizeOr(cross(Vec3{0, 0, -1}, z), Vec3{1, 0, 0});
  // With z and x unit length and perpendicular, y is unit length too and needs no normalising.
  const Vec3 y = cross(z, x);
  Mat4 m;
  const Vec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
  }
  return m;
}

// With row vectors, scale applies first, then rotation, then translation. Euler angles apply X,
// then Y, then Z, and the twist turns the model about its own Z before the axes orient it.
Mat4 worldOf(Vec3 position, Vec3 scale, Vec3 angles, bool useAxes, Vec3 axisZ, Vec3 axisY, float twist) {
  Mat4 rotation = useAxes ? multiply(rotationZ(twist), axesMatrix(axisZ, axisY))
                          : multiply(multiply(rotationX(angles.x), rotationY(angles.y)), rotationZ(angles.z));
  return multiply(multiply(scaling(scale), rotation), translation(position));
}

void updateWorld(InstanceState& s) {
  s.view.world = worldOf(s.position, s.scale, s.angles, s.useAxes, s.axisZ, s.axisY, s.twist);
}

// A failed load is reported and not cached, so each later call with that path reads the file again
// and reports again.
ModelDataPtr loadModelCached(const std::string& path) {
  auto it = store().models.find(path);
  if (it != store().models.end()) return it->second;
  auto data = std::make_shared<ModelData>();
  std::string error;
  if (!readModelFile(path, *data, error)) {
    reportLoadFailure(path, error);
    return nullptr;
  }
  store().models.emplace(path, data);
  return data;
}

}  // namespace

InstanceState* findInstanceState(int handle) {
  auto& all = store().instances;
  if (handle < 0 || size_t(handle) >= all.size()) return nullptr;
  return all[size_t(handle)].get();
}

const ModelInstance* findModelInstance(int handle) {
  InstanceState* s = findInstanceState(handle);
  return s ? &s->view : nullptr;
}

MotionDataPtr loadMotionCached(const std::string& path) {
  auto it = store().motions.find(path);
  if (it != store().motions.end()) return it->second;
  auto data = std::make_shared<MotionData>();
  std::string error;
  // Unlike models, a motion that fails to load is not reported here; callers only see null.
  if (!readMotionFile(path, *data, error)) return nullptr;
  store().motions.emplace(path, data);
  return data;
}

std::shared_ptr<const CollisionTree>& restPoseTree(const ModelData* data, int slot) {
  // operator[] inserts an empty entry on first lookup, and std::map keeps that reference valid
  // until restTrees is cleared.
  return store().restTrees[{data, slot}];
}

void releaseAllModels() {
  // Trees are keyed by data address, so they are dropped before the instances and models that
  // could free the data and let a new load reuse the address.
  store().restTrees.clear();
  store().instances.clear();
  store().models.clear();
  store().motions.clear();
}

int loadModel(const char* path) {
  if (!path) return -1;
  ModelDataPtr data = loadModelCached(path);
  if (!data) return -1;
  auto instance = std::make_unique<InstanceState>();
  instance->view.data = data;
  // One slot per frame plus slot 0 for the whole model.
  instance->collision.resize(data->frames.size() + 1);
  store().instances.push_back(std::move(instance));
  // Instances are only appended, so a handle stays the same index until releaseAllModels.
  return int(store().instances.size() - 1);
}

int frameCount(int model) {
  InstanceState* s = findInstanceState(model);
  return s ? int(s->view.data->frames.size()) : 0;
}

void setModelPosition(int model, Vec3 p) {
  if (InstanceState* s = findInstanceState(model)) {
    s->position = p;
    updateWorld(*s);
  }
}

void setModelScale(int model, Vec3 scale) {
  if (InstanceState* s = findInstanceState(model)) {
    s->scale = scale;
    updateWorld(*s);
  }
}

void setModelRotation(int model, Vec3 xyzAngles) {
  if (InstanceState* s = findInstanceState(model)) {
    s->useAxes = false;
    s->angles = xyzAngles;
    updateWorld(*s);
  }
}

void setModelAxes(int model, Vec3 zAxis, Vec3 yAxis, float twistZ) {
  if (InstanceState* s = findInstanceState(model)) {
    s->useAxes = true;
    s->axisZ = zAxis;
    s->axisY = yAxis;
    s->twist = twistZ;
    updateWorld(*s);
  }
}

Vec3 modelPosition(int model) {
  InstanceState* s = findInstanceState(model);
  return s ? s->position : Vec3{};
}

Mat4 modelMatrix(int model) {
  InstanceState* s = findInstanceState(model);
  return s ? s->view.world : Mat4{};
}

namespace {

// Bit for bit: a placement is put back exactly, and -0 is not 0 to it.
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same(Vec3 a, Vec3 b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!same(a.m[i][j], b.m[i][j])) return false;
  return true;
}

}  // namespace

// Equality is exact bit for bit, so two placements that differ only in the sign of a zero or in
// the bits of a NaN are different.
bool operator==(const ModelPlacement& a, const ModelPlacement& b) {
  return same(a.position, b.position) && same(a.scale, b.scale) && same(a.angles, b.angles) &&
         a.useAxes == b.useAxes && same(a.axisZ, b.axisZ) && same(a.axisY, b.axisY) && same(a.twist, b.twist) &&
         a.collisionReady == b.collisionReady && same(a.collisionAt, b.collisionAt);
}

Mat4 placementTransform(const ModelPlacement& p) {
  return worldOf(p.position, p.scale, p.angles, p.useAxes, p.axisZ, p.axisY, p.twist);
}

ModelPlacement modelPlacement(int model, int frame) {
  ModelPlacement p;
  InstanceState* s = findInstanceState(model);
  if (!s) return p;
  p.position = s->position;
  p.scale = s->scale;
  p.angles = s->angles;
  p.useAxes = s->useAxes;
  p.axisZ = s->axisZ;
  p.axisY = s->axisY;
  p.twist = s->twist;
  const int slot = collisionSlot(*s, frame);
  // The collision snapshot is recorded only for a prepared slot; otherwise collisionReady stays
  // false and collisionAt is left at its default.
  if (slot >= 0 && s->collision[size_t(slot)].ready) {
    p.collisionReady = true;
    p.collisionAt = s->collision[size_t(slot)].world;
  }
  return p;
}

void setModelPlacement(int model, int frame, const ModelPlacement& p) {
  InstanceState* s = findInstanceState(model);
  if (!s) return;
  const int slot = collisionSlot(*s, frame);
  // An out-of-range frame changes nothing, not even the transform.
  if (slot < 0) return;
  s->position = p.position;
  s->scale = p.scale;
  s->angles = p.angles;
  s->useAxes = p.useAxes;
  s->axisZ = p.axisZ;
  s->axisY = p.axisY;
  s->twist = p.twist;
  updateWorld(*s);
  if (p.collisionReady) {
    // Rebuilds the slot at the saved snapshot, while the instance keeps the restored transform;
    // the two may differ.
    prepareCollisionAt(*s, slot, p.collisionAt);
  } else {
    // Resets the slot to unprepared, so the next query builds it at whatever the transform is
    // then.
    s->collision[size_t(slot)] = CollisionSlot{};
  }
}

}  // namespace pf
