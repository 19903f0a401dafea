// Collision queries against model instances: a collision tree per prepared
// frame (or the whole model), over the triangles in world space as the
// instance stood (transform and pose) at the last setup or refresh.
#include "platform/core/model/model_instances.h"
#include "platform/platform.h"

namespace pf {

namespace {

bool posed(const InstanceState& s, size_t f) {
  return f < s.view.posedPositions.size() &&
         s.view.posedPositions[f].size() == s.view.data->frames[f].positions.size();
}

void appendFrame(const InstanceState& s, size_t f, const Mat4* world, std::vector<CollisionTriangle>& out) {
  const MeshFrame& frame = s.view.data->frames[f];
  const std::vector<Vec3>& pos = posed(s, f) ? s.view.posedPositions[f] : frame.positions;
  for (const Triangle& t : frame.triangles) {
    if (world)
      out.push_back({transform(pos[t.v[0]], *world), transform(pos[t.v[1]], *world),
                     transform(pos[t.v[2]], *world)});
    else
      out.push_back({pos[t.v[0]], pos[t.v[1]], pos[t.v[2]]});
  }
}

void buildTree(InstanceState& s, int slot, const Mat4* world, CollisionTree& into) {
  std::vector<CollisionTriangle> tris;
  const size_t frames = s.view.data->frames.size();
  if (slot == 0) {
    size_t total = 0;
    for (const MeshFrame& f : s.view.data->frames) total += f.triangles.size();
    tris.reserve(total);
    for (size_t f = 0; f < frames; ++f) appendFrame(s, f, world, tris);
  } else {
    tris.reserve(s.view.data->frames[size_t(slot - 1)].triangles.size());
    appendFrame(s, size_t(slot - 1), world, tris);
  }
  into.build(std::move(tris));
}

bool slotPosed(const InstanceState& s, int slot) {
  if (slot > 0) return posed(s, size_t(slot - 1));
  for (size_t f = 0; f < s.view.data->frames.size(); ++f)
    if (posed(s, f)) return true;
  return false;
}

void buildModelSpaceTree(InstanceState& s, int slot) {
  CollisionSlot& c = s.collision[size_t(slot)];
  if (slotPosed(s, slot)) {
    c.shared.reset();
    buildTree(s, slot, nullptr, c.own);
    return;
  }
  std::shared_ptr<const CollisionTree>& rest = restPoseTree(s.view.data.get(), slot);
  if (!rest) {
    auto tree = std::make_shared<CollisionTree>();
    buildTree(s, slot, nullptr, *tree);
    rest = std::move(tree);
  }
  c.shared = rest;
  c.own = CollisionTree{};  // a posed tree it may have had is not needed now
}

bool isIdentity(const Mat4& m) {
  const Mat4 id;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m.m[i][j] != id.m[i][j]) return false;
  return true;
}

// The uniform scale of a rotation-and-scale matrix, or 0 when it is not one.
float uniformScale(const Mat4& m) {
  const Vec3 r0{m.m[0][0], m.m[0][1], m.m[0][2]}, r1{m.m[1][0], m.m[1][1], m.m[1][2]},
      r2{m.m[2][0], m.m[2][1], m.m[2][2]};
  const float s0 = length(r0), s1 = length(r1), s2 = length(r2);
  if (!(s0 > 0.0f) || !std::isfinite(s0)) return 0.0f;
  const float tol = 1e-4f * s0;
  if (std::fabs(s1 - s0) > tol || std::fabs(s2 - s0) > tol) return 0.0f;
  const float tol2 = 1e-4f * s0 * s0;
  if (std::fabs(dot(r0, r1)) > tol2 || std::fabs(dot(r0, r2)) > tol2 || std::fabs(dot(r1, r2)) > tol2)
    return 0.0f;
  return s0;
}

// Takes the transform snapshot and makes the tree current for it.
void build(InstanceState& s, int slot, bool rebuild) {
  CollisionSlot& c = s.collision[size_t(slot)];
  const Mat4& world = s.view.world;
  const bool wasModelSpace = c.ready && (c.mapped || c.identity);
  c.world = world;
  c.identity = isIdentity(world);
  c.scale = c.identity ? 1.0f : uniformScale(world);
  c.mapped = !c.identity && c.scale > 0.0f;
  if (c.identity || c.mapped) {
    c.inverse = c.identity ? Mat4{} : inverseAffine(world);
    if (rebuild || !wasModelSpace || c.treePose != s.view.poseVersion) buildModelSpaceTree(s, slot);
  } else {
    c.shared.reset();
    buildTree(s, slot, &world, c.own);
  }
  c.treePose = s.view.poseVersion;
  c.ready = true;
}

// The tree for a query: prepared on first use when the game never did.
const CollisionSlot* treeFor(int model, int frame) {
  InstanceState* s = findInstanceState(model);
  if (!s) return nullptr;
  const int slot = collisionSlot(*s, frame);
  if (slot < 0) return nullptr;
  if (!s->collision[size_t(slot)].ready) build(*s, slot, true);
  return &s->collision[size_t(slot)];
}

}  // namespace

// The whole model of a one-frame model is that frame: same triangles, same
// indices, so they share one tree (the stage is prepared on frame 0 and
// queried as a whole).
int collisionSlot(const InstanceState& s, int frame) {
  const int frames = int(s.view.data->frames.size());
  if (frame == WHOLE_MODEL) return frames == 1 ? 1 : 0;
  if (frame < 0 || frame >= frames) return -1;
  return frame + 1;
}

void prepareCollisionAt(InstanceState& s, int slot, const Mat4& world) {
  const Mat4 own = s.view.world;
  s.view.world = world;
  build(s, slot, true);
  s.view.world = own;
}

// The divisions would size a uniform grid; the tree fits itself to the mesh,
// so they change nothing.
void setupCollision(int model, int frame, int divX, int divY, int divZ) {
  InstanceState* s = findInstanceState(model);
  if (!s) return;
  const int slot = collisionSlot(*s, frame);
  if (slot < 0) return;
  build(*s, slot, true);
}

void refreshCollision(int model, int frame) {
  InstanceState* s = findInstanceState(model);
  if (!s) return;
  const int slot = collisionSlot(*s, frame);
  if (slot >= 0) build(*s, slot, false);
}

CollisionHit segmentTest(int model, int frame, Vec3 start, Vec3 end) {
  const CollisionSlot* c = treeFor(model, frame);
  if (!c) return CollisionHit{};
  if (!c->mapped) return c->tree().segment(start, end);
  CollisionHit hit = c->tree().segment(transform(start, c->inverse), transform(end, c->inverse));
  if (!hit.hit) return hit;
  hit.position = transform(hit.position, c->world);
  hit.normal = normalizeOr(transformDirection(hit.normal, c->world), hit.normal);
  return hit;
}

std::vector<SphereHit> sphereTest(int model, int frame, Vec3 centre, float radius) {
  const CollisionSlot* c = treeFor(model, frame);
  if (!c) return {};
  if (!c->mapped) return c->tree().sphere(centre, radius);
  std::vector<SphereHit> hits = c->tree().sphere(transform(centre, c->inverse), radius / c->scale);
  for (SphereHit& h : hits) h.normal = normalizeOr(transformDirection(h.normal, c->world), h.normal);
  return hits;
}

}  // namespace pf
