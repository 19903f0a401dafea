/*
 * Turns each loaded model into GPU buffers once per ModelData and fills per-instance draw data.
 * meshOf finds or builds a GpuMesh keyed by the data's address and checked against a weak owner.
 * build sorts every frame's triangles by material, welds identical vertices into one vertex and
 * index buffer, appends coarser index levels and uploads them. prepare hands out the static VAO,
 * or for an instance with posed positions a per-handle VAO whose positions and normals come from
 * its own buffer while uv and indices stay shared. Each collect call advances the frame counter
 * and frees entries whose data is gone or that sat unused too long.
 */
#include "platform/gl/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gl/mesh_lod.h"
#include "platform/gl/texture_cache.h"

namespace pf::gl {

namespace {

// A material texture path relative to the model's folder; Windows
// separators are accepted.
std::string texturePath(const std::string& modelPath, const std::string& texture) {
  std::string name = texture;
  // Backslashes become slashes, so the folder join below works on a single separator.
  std::replace(name.begin(), name.end(), '\\', '/');
  const size_t slash = modelPath.find_last_of('/');
  // A model path with no slash has no folder, so the texture name is used as given.
  const std::string folder = slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1);
  return folder + name;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Used as a second try when the material's texture path does not resolve relative to the model.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct VertexKey {
  MeshVertex vertex;
  uint32_t frame, index;
  // Together with frame and index, keeps vertices of different frames, source indices or material
  // runs apart even when their attributes match.
  uint32_t run;  // a vertex serves one material, see buildLods
  // The comparison is bytewise, so two floats that compare equal but differ in bits, such as 0.0
  // and -0.0, make separate vertices.
  bool operator==(const VertexKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    // FNV-1a over the bytes; the struct has no padding.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&k);
    uint64_t h = 1469598103934665603ull;
    // Hashes exactly the bytes that operator== compares, so equal keys always hash alike.
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return size_t(h);
  }
};
// Padding bytes would hold indeterminate values and break both the hash and memcmp.
static_assert(sizeof(VertexKey) == sizeof(MeshVertex) + 12, "VertexKey must have no padding");

void bindStaticAttributes() {
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  // Locations 0, 1 and 2 read position, normal and uv from the one interleaved buffer bound to
  // GL_ARRAY_BUFFER at call time.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
}

MaterialRange rangeFor(const ModelData& data, int material) {
  MaterialRange range;
  const Material fallback;
  // A negative or out-of-range material index gets the default Material's colours.
  const bool known = material >= 0 && size_t(material) < data.materials.size();
  const Material& m = known ? data.materials[size_t(material)] : fallback;
  std::copy(std::begin(m.diffuse), std::end(m.diffuse), range.diffuse);
  std::copy(std::begin(m.ambient), std::end(m.ambient), range.ambient);
  std::copy(std::begin(m.emissive), std::end(m.emissive), range.emissive);
  std::copy(std::begin(m.specular), std::end(m.specular), range.specular);
  range.power = m.power;
  return range;
}

// Coarser levels appended to `indices`, each with the full mesh's material
// ranges over its own run of the index buffer.
void addLods(GpuMesh& mesh, const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& vertexRun,
             std::vector<uint32_t>& indices) {
  std::vector<float> positions;
  positions.reserve(vertices.size() * 3);
  for (const MeshVertex& v : vertices) positions.insert(positions.end(), v.position, v.position + 3);
  std::vector<LodRun> runs;
  // Each run is the first index and index count of one material in the full mesh.
  for (const MaterialRange& r : mesh.lods[0].ranges) runs.push_back({uint32_t(r.firstIndex), uint32_t(r.indexCount)});
  for (const LodLevel& level : buildLods(positions, indices, runs, vertexRun)) {
    GpuLod lod;
    lod.error = level.error;
    lod.ranges = mesh.lods[0].ranges;
    // base is taken before appending, so each level's runs, counted within its own indices, are
    // shifted to where those indices land in the shared buffer.
    const GLsizei base = GLsizei(indices.size());
    for (size_t i = 0; i < lod.ranges.size(); ++i) {
      lod.ranges[i].firstIndex = base + GLsizei(level.runs[i].first);
      lod.ranges[i].indexCount = GLsizei(level.runs[i].count);
    }
    indices.insert(indices.end(), level.indices.begin(), level.indices.end());
    mesh.lods.push_back(std::move(lod));
  }
  mesh.lodErrors.clear();
  // One error per level, in the order of mesh.lods, with the full mesh first.
  for (const GpuLod& lod : mesh.lods) mesh.lodErrors.push_back(lod.error);
}

}  // namespace

MeshCache::~MeshCache() { release(); }

void MeshCache::release() {
  // Deletes the GL objects before the maps drop the entries that hold their names.
  for (auto& [key, mesh] : meshes_) freeMesh(mesh);
  for (auto& [key, posed] : posed_) freePosed(posed);
  meshes_.clear();
  posed_.clear();
}

void MeshCache::freeMesh(GpuMesh& mesh) {
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  mesh.vao = mesh.vbo = mesh.ibo = 0;
}

void MeshCache::freePosed(Posed& posed) {
  if (posed.vbo) glDeleteBuffers(1, &posed.vbo);
  if (posed.vao) glDeleteVertexArrays(1, &posed.vao);
  posed.vao = posed.vbo = 0;
}

GpuMesh* MeshCache::meshOf(const ModelInstance& instance) {
  const ModelData* data = instance.data.get();
  auto it = meshes_.find(data);
  if (it != meshes_.end()) {
    // A live entry is this very data; an expired one held an earlier
    // ModelData at the same address: rebuild.
    if (it->second.owner.lock().get() == data) return &it->second;
    freeMesh(it->second);
    meshes_.erase(it);
  }
  // The entry is inserted empty and filled by build; the owner is set first so later lookups can
  // validate it.
  GpuMesh& mesh = meshes_[data];
  mesh.owner = instance.data;
  build(mesh, *data);
  return &mesh;
}

void MeshCache::build(GpuMesh& mesh, const ModelData& data) {
  struct Source {
    int material;
    uint32_t frame, triangle;
  };
  std::vector<Source> order;
  // Every frame's triangles join one list, so the static mesh holds all frames side by side. The
  // sort below puts negative material indices first, and they still form their own run.
  for (uint32_t f = 0; f < data.frames.size(); ++f)
    for (uint32_t t = 0; t < data.frames[f].triangles.size(); ++t)
      order.push_back({data.frames[f].triangles[t].material, f, t});
  // One run per material; triangles keep their file order inside a run.
  std::stable_sort(order.begin(), order.end(),
                   [](const Source& a, const Source& b) { return a.material < b.material; });

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::unordered_map<VertexKey, uint32_t, VertexKeyHash> unique;
  indices.reserve(order.size() * 3);
  mesh.lods.assign(1, GpuLod{});
  std::vector<MaterialRange>& ranges = mesh.lods[0].ranges;
  std::vector<uint32_t> vertexRun;
  mesh.sourceFrame.clear();
  mesh.sourceIndex.clear();
  mesh.restNormal.clear();
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (size_t i = 0; i < order.size(); ++i) {
    const MeshFrame& frame = data.frames[order[i].frame];
    const Triangle& tri = frame.triangles[order[i].triangle];
    // A new range opens at each material change, so the ranges follow the sorted order and each
    // covers consecutive indices.
    if (i == 0 || order[i].material != order[i - 1].material) {
      MaterialRange range = rangeFor(data, tri.material);
      range.firstIndex = GLsizei(indices.size());
      const bool known = tri.material >= 0 && size_t(tri.material) < data.materials.size();
      const std::string& texture = known ? data.materials[size_t(tri.material)].texture : std::string();
      if (!texture.empty()) {
        range.texture = textures_.forFile(texturePath(data.path, texture));
        // If the relative path gives no texture, the bare file name next to the model is tried.
        if (!range.texture) range.texture = textures_.forFile(texturePath(data.path, baseName(texture)));
      }
      ranges.push_back(range);
    }
    for (int k = 0; k < 3; ++k) {
      const uint32_t index = tri.v[k];
      // An out-of-range vertex index falls back to the origin instead of reading past the array.
      const Vec3 p = index < frame.positions.size() ? frame.positions[index] : Vec3{};
      // run is the index of the range just opened or extended, so a vertex never serves two
      // materials.
      VertexKey key{{{p.x, p.y, p.z}, {tri.normal[k].x, tri.normal[k].y, tri.normal[k].z},
                     {tri.uv[k].x, tri.uv[k].y}},
                    order[i].frame, index, uint32_t(ranges.size() - 1)};
      // For a repeated key, emplace returns the existing index, so shared corners are stored once
      // and only referenced again.
      auto [it, added] = unique.emplace(key, uint32_t(vertices.size()));
      // The per-vertex source arrays stay parallel to vertices; fillPosed relies on that by
      // indexing them together.
      if (added) {
        vertices.push_back(key.vertex);
        vertexRun.push_back(key.run);
        mesh.sourceFrame.push_back(order[i].frame);
        mesh.sourceIndex.push_back(index);
        mesh.restNormal.push_back(tri.normal[k]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        // The bounds grow only over stored vertices, which are exactly the ones the triangles
        // reference.
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      indices.push_back(it->second);
    }
    ranges.back().indexCount += 3;
  }
  mesh.centre = vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
  // Example: lo (0,0,0) and hi (2,2,1) give centre (1,1,0.5) and radius 1.5, half the box
  // diagonal.
  mesh.radius = vertices.empty() ? 0.0f : length(hi - lo) * 0.5f;
  mesh.anyOpaque = mesh.anyTransparent = false;
  // Each range sets the flag for its own kind, so a mesh with both kinds sets both flags.
  for (const MaterialRange& r : ranges) (r.transparent() ? mesh.anyTransparent : mesh.anyOpaque) = true;
  // Must run before the upload, because it appends the coarser levels to indices.
  addLods(mesh, vertices, vertexRun, indices);

  // Names are generated only when missing, so a rebuild into an existing entry reuses them.
  if (!mesh.vao) glGenVertexArrays(1, &mesh.vao);
  if (!mesh.vbo) glGenBuffers(1, &mesh.vbo);
  if (!mesh.ibo) glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  bindStaticAttributes();
  // The element buffer is bound while the VAO is bound, so the VAO records it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

bool MeshCache::prepare(int handle, const ModelInstance& instance, MeshDraw& out) {
  if (!instance.data) return false;
  GpuMesh* mesh = meshOf(instance);
  // A mesh with no triangles has no ranges and is not drawn.
  if (mesh->lods.empty() || mesh->lods[0].ranges.empty()) return false;
  out.mesh = mesh;
  out.vao = mesh->vao;
  out.posed = false;
  // Without posed data the static VAO is enough, and no per-handle entry is made.
  if (instance.posedPositions.empty()) return true;

  Posed& posed = posed_[handle];
  posed.lastUsed = frame_;
  // Compares shared pointers, so a handle now showing another ModelData counts as changed.
  const bool sameOwner = posed.owner.lock() == instance.data;
  // Pointer identity of the posed arrays is part of the check, so switching to another array
  // refreshes the buffer even at the same version.
  if (!posed.filled || !sameOwner || posed.version != instance.poseVersion ||
      posed.positions != instance.posedPositions.data()) {
    posed.owner = instance.data;
    fillPosed(posed, *mesh, instance);
  }
  out.vao = posed.vao;
  out.posed = true;
  return true;
}

void MeshCache::fillPosed(Posed& posed, const GpuMesh& mesh, const ModelInstance& instance) {
  // Position + normal per GPU vertex from the posed arrays; a frame without
  // posed data keeps its rest shape.
  struct PosedVertex {
    float position[3];
    float normal[3];
  };
  const ModelData& data = *instance.data;
  // One entry per GPU vertex, using the source frame and index that build recorded.
  std::vector<PosedVertex> vertices(mesh.sourceIndex.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const uint32_t f = mesh.sourceFrame[i], v = mesh.sourceIndex[i];
    const MeshFrame& frame = data.frames[f];
    Vec3 p = v < frame.positions.size() ? frame.positions[v] : Vec3{};
    // Posed data is used only when it covers this frame and vertex; otherwise the rest position
    // stays.
    if (f < instance.posedPositions.size() && v < instance.posedPositions[f].size()) p = instance.posedPositions[f][v];
    Vec3 n = mesh.restNormal[i];
    if (f < instance.posedNormals.size() && v < instance.posedNormals[f].size()) n = instance.posedNormals[f][v];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
  }
  // vao and vbo are generated together, so testing vao covers both.
  if (!posed.vao) {
    glGenVertexArrays(1, &posed.vao);
    glGenBuffers(1, &posed.vbo);
  }
  glBindVertexArray(posed.vao);
  // uv and indices from the shared static buffers, position and normal from our own.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, posed.vbo);
  // The buffer is reallocated on every fill with the current vertex count.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PosedVertex)), vertices.data(), GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex), (void*)offsetof(PosedVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PosedVertex), (void*)offsetof(PosedVertex, normal));
  glBindVertexArray(0);
  // Recorded after the upload so prepare can tell when these arrays change.
  posed.positions = instance.posedPositions.data();
  posed.version = instance.poseVersion;
  posed.filled = true;
}

void MeshCache::collect() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Meshes whose ModelData has been destroyed free their buffers here; live ones stay no matter
    // how long they go unused.
    if (it->second.owner.expired()) {
      freeMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // A posed entry unused for more than 600 frames is dropped: one last used at frame 100 survives
  // through frame 700 and goes at 701.
  constexpr uint64_t kPosedIdleFrames = 600;
  for (auto it = posed_.begin(); it != posed_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > kPosedIdleFrames) {
      freePosed(it->second);
      it = posed_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pf::gl
