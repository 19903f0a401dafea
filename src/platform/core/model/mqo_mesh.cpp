#include <algorithm>
#include <cmath>

#include "platform/core/model/mqo_object.h"

namespace pf {

namespace {

float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void mirrorAcross(MqoObject& o, int axis) {
  const size_t vertexCount = o.vertices.size();
  const bool weld = o.mirror == 2;
  std::vector<uint32_t> copyOf(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    Vec3 v = o.vertices[i];
    // Connected mirrors share the seam: vertices on (or near) the plane
    // are used by both halves instead of being copied.
    if (weld && std::fabs(axisOf(v, axis)) <= o.mirrorDistance) {
      copyOf[i] = uint32_t(i);
      continue;
    }
    axisOf(v, axis) = -axisOf(v, axis);
    copyOf[i] = uint32_t(o.vertices.size());
    o.vertices.push_back(v);
  }
  const size_t faceCount = o.faces.size();
  for (size_t f = 0; f < faceCount; ++f) {
    MqoFace face = o.faces[f];
    MqoFace copy{uint32_t(o.corners.size()), face.count, face.material};
    // A reflection flips the winding: list the corners backwards.
    for (uint32_t k = face.count; k-- > 0;) {
      const uint32_t corner = copyOf[o.corners[face.first + k]];
      const Vec2 uv = o.cornerUvs[face.first + k];
      o.corners.push_back(corner);
      o.cornerUvs.push_back(uv);
    }
    o.faces.push_back(copy);
  }
}

Vec3 polygonNormal(const std::vector<Vec3>& p, const uint32_t* c, uint32_t n) {
  Vec3 sum;
  for (uint32_t k = 1; k + 1 < n; ++k) {
    Vec3 a = p[c[0]], b = p[c[k]], d = p[c[k + 1]];
    sum += cross(b - a, d - a);
  }
  return normalizeOr(sum, Vec3{});
}

// Corner normals. A corner takes the average of the normals of the faces
// around its vertex that lie within `facet` degrees of its own face (the
// editor's smoothing angle, so a cube keeps sharp edges at 59.5). Around a
// vertex with very many faces (fan centres) that pairwise test would grow
// quadratically; there the plain vertex average is compared with the face
// instead.
class CornerNormals {
 public:
  CornerNormals(const MqoObject& o, const std::vector<Vec3>& faceNormals, size_t vertexCount)
      : o_(o), faceNormals_(faceNormals), start_(vertexCount + 1, 0), sums_(vertexCount) {
    for (const MqoFace& f : o.faces)
      for (uint32_t k = 0; k < f.count; ++k) ++start_[o.corners[f.first + k] + 1];
    for (size_t v = 0; v < vertexCount; ++v) start_[v + 1] += start_[v];
    faces_.resize(start_[vertexCount]);
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < o.faces.size(); ++i)
      for (uint32_t k = 0; k < o.faces[i].count; ++k) {
        const uint32_t v = o.corners[o.faces[i].first + k];
        faces_[fill[v]++] = uint32_t(i);
        sums_[v] += faceNormals[i];
      }
    const float facet = std::clamp(o.facet, 0.0f, 180.0f);
    cosFacet_ = playCos(facet * 3.14159265f / 180.0f) - 1e-6f;
  }

  Vec3 at(size_t face, uint32_t vertex) const {
    const Vec3 own = faceNormals_[face];
    if (o_.shading == 0) return own;
    const uint32_t begin = start_[vertex], end = start_[vertex + 1];
    if (end - begin > kMaxPairwise) {
      const Vec3 average = normalizeOr(sums_[vertex], own);
      return dot(average, own) >= cosFacet_ ? average : own;
    }
    Vec3 sum;
    for (uint32_t i = begin; i < end; ++i) {
      const Vec3 n = faceNormals_[faces_[i]];
      if (dot(n, own) >= cosFacet_) sum += n;
    }
    return normalizeOr(sum, own);
  }

 private:
  static constexpr uint32_t kMaxPairwise = 256;
  const MqoObject& o_;
  const std::vector<Vec3>& faceNormals_;
  std::vector<uint32_t> start_, faces_;  // faces around each vertex
  std::vector<Vec3> sums_;
  float cosFacet_ = 0;
};

}  // namespace

void expandMirrors(MqoObject& object) {
  if (object.mirror == 0) return;
  for (int axis = 0; axis < 3; ++axis)
    if (object.mirrorAxis & (1 << axis)) mirrorAcross(object, axis);
}

MeshFrame buildMqoFrame(const MqoObject& o) {
  MeshFrame frame;
  frame.name = o.name;
  frame.positions.reserve(o.vertices.size());
  for (Vec3 v : o.vertices) frame.positions.push_back({v.x, v.y, -v.z});
  const std::vector<Vec3>& pos = frame.positions;

  std::vector<Vec3> faceNormals(o.faces.size());
  for (size_t f = 0; f < o.faces.size(); ++f)
    faceNormals[f] = polygonNormal(pos, &o.corners[o.faces[f].first], o.faces[f].count);
  const CornerNormals normals(o, faceNormals, pos.size());

  for (size_t f = 0; f < o.faces.size(); ++f) {
    const MqoFace& face = o.faces[f];
    if (faceNormals[f] == Vec3{}) continue;  // degenerate polygon: nothing to draw or hit
    const uint32_t* c = &o.corners[face.first];
    const Vec2* uv = &o.cornerUvs[face.first];
    for (uint32_t k = 1; k + 1 < face.count; ++k) {
      const uint32_t idx[3] = {0, k, k + 1};
      Triangle t;
      for (int j = 0; j < 3; ++j) {
        t.v[j] = c[idx[j]];
        t.uv[j] = uv[idx[j]];
      }
      if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) continue;
      if (cross(pos[t.v[1]] - pos[t.v[0]], pos[t.v[2]] - pos[t.v[0]]) == Vec3{}) continue;
      for (int j = 0; j < 3; ++j) t.normal[j] = normals.at(f, t.v[j]);
      t.material = face.material;
      frame.triangles.push_back(t);
    }
  }
  return frame;
}

}  // namespace pf
