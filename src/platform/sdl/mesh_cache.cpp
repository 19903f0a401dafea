/*
 * Keeps GPU vertex buffers for model data: one static buffer per ModelData and one posed buffer
 * per draw handle. prepare builds them when first needed and collect frees them. build flattens
 * every triangle of every frame into three vertices, grouped by material into ranges that carry
 * colours and a texture. It also records each triangle's source frame and index, so fillPosed can
 * rewrite positions and normals in the same order. Entries hold weak references to their
 * ModelData; collect drops an entry once that data is gone, and drops posed buffers after 600
 * unused frames.
 */
#include "platform/sdl/mesh_cache.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/texture_cache.h"

namespace pf::sdl {

namespace {

// A material texture path relative to the model's folder; Windows
// separators are accepted.
std::string texturePath(const std::string& modelPath, const std::string& texture) {
  std::string name = texture;
  std::replace(name.begin(), name.end(), '\\', '/');
  // The folder keeps its trailing slash, and a model path with no slash leaves the name bare. For
  // example, models/ship.x with tex\hull.png gives models/tex/hull.png.
  const size_t slash = modelPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1);
  return folder + name;
}

// Everything after the last slash, or the whole path when there is none.
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Locations 0, 1 and 2 are position, normal and uv, the same locations fillPosed uses. This needs
// the VAO and the static buffer already bound.
void setStaticAttributes() {
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
}

}  // namespace

MeshCache::~MeshCache() { release(); }

// GL deletions need the creating context to be current.
void MeshCache::release() {
  for (auto& [key, mesh] : meshes_) freeMesh(mesh);
  for (auto& [key, posed] : posed_) freePosed(posed);
  meshes_.clear();
  posed_.clear();
}

// Zeroing the names lets a later build generate fresh ones.
void MeshCache::freeMesh(GpuMesh& mesh) {
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh.vao = mesh.vbo = 0;
}

void MeshCache::freePosed(Posed& posed) {
  if (posed.vbo) glDeleteBuffers(1, &posed.vbo);
  if (posed.vao) glDeleteVertexArrays(1, &posed.vao);
  posed.vao = posed.vbo = 0;
}

// The key is the ModelData address, which a newer ModelData can reuse. The weak owner tells a live
// entry from a stale one.
GpuMesh* MeshCache::meshOf(const ModelInstance& instance) {
  const ModelData* data = instance.data.get();
  auto it = meshes_.find(data);
  if (it != meshes_.end()) {
    // Same address but a different (newer) ModelData: rebuild.
    if (it->second.owner.lock().get() == data) return &it->second;
    freeMesh(it->second);
    meshes_.erase(it);
  }
  // A new entry starts with zero GL names, so build generates them.
  GpuMesh& mesh = meshes_[data];
  mesh.owner = instance.data;
  build(mesh, *data);
  return &mesh;
}

void MeshCache::build(GpuMesh& mesh, const ModelData& data) {
  struct Corner {
    int material;
    uint32_t frame, triangle;
  };
  // One entry per triangle of every frame. The stable sort then groups them by material index.
  std::vector<Corner> order;
  for (uint32_t f = 0; f < data.frames.size(); ++f)
    for (uint32_t t = 0; t < data.frames[f].triangles.size(); ++t)
      order.push_back({data.frames[f].triangles[t].material, f, t});
  // One run per material; triangles keep their file order inside a run.
  std::stable_sort(order.begin(), order.end(),
                   [](const Corner& a, const Corner& b) { return a.material < b.material; });

  std::vector<MeshVertex> vertices;
  vertices.reserve(order.size() * 3);
  mesh.sourceFrame.clear();
  mesh.sourceTriangle.clear();
  mesh.ranges.clear();
  const std::string modelPath = data.path;
  for (size_t i = 0; i < order.size(); ++i) {
    const MeshFrame& frame = data.frames[order[i].frame];
    const Triangle& tri = frame.triangles[order[i].triangle];
    // Since the list is sorted, each material index present gets exactly one range.
    if (i == 0 || order[i].material != order[i - 1].material) {
      MaterialRange range;
      range.first = GLint(vertices.size());
      // Negative or out-of-range material indices draw with a default Material.
      const bool known = tri.material >= 0 && size_t(tri.material) < data.materials.size();
      const Material fallback;
      const Material& m = known ? data.materials[size_t(tri.material)] : fallback;
      std::copy(std::begin(m.diffuse), std::end(m.diffuse), range.diffuse);
      std::copy(std::begin(m.ambient), std::end(m.ambient), range.ambient);
      std::copy(std::begin(m.emissive), std::end(m.emissive), range.emissive);
      std::copy(std::begin(m.specular), std::end(m.specular), range.specular);
      range.power = m.power;
      // The texture is looked up at its stated path under the model's folder first, then by file
      // name alone in that folder.
      if (!m.texture.empty()) {
        range.texture = textures_.forFile(texturePath(modelPath, m.texture));
        if (!range.texture) range.texture = textures_.forFile(texturePath(modelPath, baseName(m.texture)));
      }
      mesh.ranges.push_back(range);
    }
    for (int k = 0; k < 3; ++k) {
      const uint32_t index = tri.v[k];
      // An index past the frame's positions gives a vertex at the origin.
      const Vec3 p = index < frame.positions.size() ? frame.positions[index] : Vec3{};
      MeshVertex v{{p.x, p.y, p.z},
                   {tri.normal[k].x, tri.normal[k].y, tri.normal[k].z},
                   {tri.uv[k].x, tri.uv[k].y}};
      vertices.push_back(v);
    }
    // One entry per triangle, in vertex-buffer order, which fillPosed replays.
    mesh.sourceFrame.push_back(order[i].frame);
    mesh.sourceTriangle.push_back(order[i].triangle);
    mesh.ranges.back().count += 3;
  }
  mesh.anyOpaque = mesh.anyTransparent = false;
  // Each range sets the opaque or the transparent flag, as MaterialRange::transparent decides.
  for (const MaterialRange& r : mesh.ranges) (r.transparent() ? mesh.anyTransparent : mesh.anyOpaque) = true;

  // A rebuild reuses existing names and replaces the buffer contents.
  if (!mesh.vao) glGenVertexArrays(1, &mesh.vao);
  if (!mesh.vbo) glGenBuffers(1, &mesh.vbo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  setStaticAttributes();
  glBindVertexArray(0);
}

// Returns false when there is no data or no triangle. Otherwise out gets the static VAO. For a
// posed instance, out instead gets a per-handle VAO, which is refilled only when the owner,
// poseVersion or posed array address has changed since the last fill.
bool MeshCache::prepare(int handle, const ModelInstance& instance, MeshDraw& out) {
  if (!instance.data) return false;
  GpuMesh* mesh = meshOf(instance);
  if (mesh->ranges.empty()) return false;
  out.mesh = mesh;
  out.vao = mesh->vao;
  if (instance.posedPositions.empty()) return true;

  // The first use of a handle creates an empty entry. lastUsed feeds collect's idle eviction.
  Posed& posed = posed_[handle];
  posed.lastUsed = frame_;
  const bool sameOwner = posed.owner.lock() == instance.data;
  if (!posed.filled || !sameOwner || posed.version != instance.poseVersion ||
      posed.positions != instance.posedPositions.data()) {
    posed.owner = instance.data;
    fillPosed(posed, *mesh, instance);
  }
  out.vao = posed.vao;
  return true;
}

void MeshCache::fillPosed(Posed& posed, const GpuMesh& mesh, const ModelInstance& instance) {
  // Interleaved position + normal per GPU vertex, gathered from the posed
  // arrays; corners whose frame has no posed data keep their rest shape.
  struct PosedVertex {
    float position[3];
    float normal[3];
  };
  const ModelData& data = *instance.data;
  std::vector<PosedVertex> vertices;
  vertices.reserve(mesh.sourceTriangle.size() * 3);
  for (size_t t = 0; t < mesh.sourceTriangle.size(); ++t) {
    const uint32_t f = mesh.sourceFrame[t];
    const MeshFrame& frame = data.frames[f];
    const Triangle& tri = frame.triangles[mesh.sourceTriangle[t]];
    // Frames past the posed arrays, and vertices past a frame's posed array, keep the rest
    // position and the triangle's own normal.
    const std::vector<Vec3>* posedP = f < instance.posedPositions.size() ? &instance.posedPositions[f] : nullptr;
    const std::vector<Vec3>* posedN = f < instance.posedNormals.size() ? &instance.posedNormals[f] : nullptr;
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = tri.v[k];
      Vec3 p = v < frame.positions.size() ? frame.positions[v] : Vec3{};
      if (posedP && v < posedP->size()) p = (*posedP)[v];
      const Vec3 n = posedN && v < posedN->size() ? (*posedN)[v] : tri.normal[k];
      vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    }
  }
  // The VAO and VBO are created together, so checking the VAO covers both.
  if (!posed.vao) {
    glGenVertexArrays(1, &posed.vao);
    glGenBuffers(1, &posed.vbo);
  }
  glBindVertexArray(posed.vao);
  // uv from the shared static buffer, position and normal from our own.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
  glBindBuffer(GL_ARRAY_BUFFER, posed.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PosedVertex)), vertices.data(),
               GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex), (void*)offsetof(PosedVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex), (void*)offsetof(PosedVertex, normal));
  glBindVertexArray(0);
  // Kept so that a reallocated posed array triggers a refill even when poseVersion is unchanged.
  posed.positions = instance.posedPositions.data();
  posed.version = instance.poseVersion;
  posed.filled = true;
}

void MeshCache::collect() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A static mesh goes as soon as its ModelData is destroyed.
    if (it->second.owner.expired()) {
      freeMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // If collect runs once per frame, 600 frames is 10 s at 60 fps.
  constexpr uint64_t kPosedIdleFrames = 600;
  for (auto it = posed_.begin(); it != posed_.end();) {
    // Strictly more than 600: an entry last used at frame 100 is freed at frame 701.
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > kPosedIdleFrames) {
      freePosed(it->second);
      it = posed_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pf::sdl
