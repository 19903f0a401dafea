// Parsed, immutable model and motion data, shared by every instance loaded
// from the same path. Everything is in the game's left-handed world space
// (an .mqo's Z is already negated by its reader).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/base/math.h"

namespace pf {

struct Material {
  std::string name;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};  // rgb + alpha (alpha < 1: transparent)
  float ambient[3] = {0.25f, 0.25f, 0.25f};
  float emissive[3] = {0, 0, 0};
  float specular[3] = {0, 0, 0};
  float power = 5.0f;                           // specular exponent
  std::string texture;                          // file name relative to the model, may be empty
};

struct Triangle {
  uint32_t v[3] = {0, 0, 0};  // indices into the frame's positions; front face clockwise seen from the front
  Vec3 normal[3];             // per-corner shading normals
  Vec2 uv[3];
  int material = -1;          // index into ModelData::materials, -1 = default material
};

// Two-bone linear blend of a .pmd vertex: weight * bone0 + (1 - weight) * bone1.
struct SkinWeight {
  uint16_t bone0 = 0, bone1 = 0;
  float weight0 = 1.0f;
};

// One object of an .mqo, or the single mesh of a .pmd.
struct MeshFrame {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Triangle> triangles;
  std::vector<SkinWeight> skin;  // empty, or one per position
  std::vector<Vec3> normals;     // rest normals per position (.pmd); empty for .mqo
};

struct Bone {
  std::string name;     // decoded to UTF-8
  std::string rawName;  // the file's bytes (CP932), what motions are matched by
  int parent = -1;      // -1 for a root
  Vec3 head;            // rest position in model space
};

struct ModelData {
  std::string path;
  std::vector<MeshFrame> frames;
  std::vector<Material> materials;
  std::vector<Bone> bones;  // .pmd only
  Vec3 boundsMin, boundsMax;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

struct BoneKey {
  uint32_t frame = 0;
  Vec3 translation;
  Quat rotation;
  uint8_t interpolation[64] = {};
};

struct BoneTrack {
  std::string bone;              // UTF-8
  std::string rawName;           // the file's bytes (CP932), at most 15
  std::vector<BoneKey> keys;     // sorted by frame
};

struct MotionData {
  std::string path;
  std::vector<BoneTrack> tracks;
  uint32_t lastFrame = 0;        // total time of the motion, in 1/30 s frames
};

using ModelDataPtr = std::shared_ptr<const ModelData>;
using MotionDataPtr = std::shared_ptr<const MotionData>;

}  // namespace pf
