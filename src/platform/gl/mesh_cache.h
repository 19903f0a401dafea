// GPU copies of models. Each ModelData is uploaded once (cached by its
// pointer, with a weak reference that notices when the data is gone), its
// triangles grouped by material across all frames so a model draws in one
// call per material. A skinned instance gets its own buffer of posed
// positions and normals, refreshed when its poseVersion changes.
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/model/model_store.h"

namespace pf::gl {

class TextureCache;

// One material's triangles (a run of the index buffer), with everything
// the shader needs from it.
struct MaterialRange {
  GLsizei firstIndex = 0;
  GLsizei indexCount = 0;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float ambient[3] = {0.25f, 0.25f, 0.25f};
  float emissive[3] = {0, 0, 0};
  float specular[3] = {0, 0, 0};
  float power = 5.0f;
  GLuint texture = 0;  // 0: untextured
  bool transparent() const { return diffuse[3] < 1.0f; }
};

// One level of detail: the same materials over fewer triangles (level 0 is
// the full mesh). error: how far its surface may stray from the full one,
// in model units.
struct GpuLod {
  std::vector<MaterialRange> ranges;  // opaque and transparent mixed, by material
  float error = 0;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<GpuLod> lods;  // [0] the full mesh, then ever coarser
  std::vector<float> lodErrors;  // each level's error, for chooseLod
  bool anyOpaque = false, anyTransparent = false;
  std::weak_ptr<const ModelData> owner;
  // Bounding sphere in model space (rest pose), for culling.
  Vec3 centre;
  float radius = 0;
  // Per GPU vertex: where it came from, for posing (skinned models).
  std::vector<uint32_t> sourceFrame, sourceIndex;
  std::vector<Vec3> restNormal;
};

// What one queued draw needs: the vertex array (static or posed) and the
// material ranges.
struct MeshDraw {
  GLuint vao = 0;
  const GpuMesh* mesh = nullptr;
  bool posed = false;  // bounds may not hold: never culled
};

class MeshCache {
 public:
  explicit MeshCache(TextureCache& textures) : textures_(textures) {}
  ~MeshCache();
  void release();

  // The mesh of a model handle's instance; false when it has nothing to draw.
  bool prepare(int handle, const ModelInstance& instance, MeshDraw& out);
  // Frees meshes whose data is gone and posed buffers unused for a while.
  // Call once per presented frame.
  void collect();

  size_t meshCount() const { return meshes_.size(); }

 private:
  struct Posed {
    GLuint vao = 0, vbo = 0;
    std::weak_ptr<const ModelData> owner;
    const void* positions = nullptr;  // posed arrays the buffer was filled from
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    bool filled = false;
  };

  GpuMesh* meshOf(const ModelInstance& instance);
  void build(GpuMesh& mesh, const ModelData& data);
  void fillPosed(Posed& posed, const GpuMesh& mesh, const ModelInstance& instance);
  static void freeMesh(GpuMesh& mesh);
  static void freePosed(Posed& posed);

  TextureCache& textures_;
  std::unordered_map<const ModelData*, GpuMesh> meshes_;
  std::unordered_map<int, Posed> posed_;   // by model handle
  uint64_t frame_ = 0;
};

// Vertex layout of the static buffer: position, normal, uv. Corners equal
// in all three share one vertex.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace pf::gl
