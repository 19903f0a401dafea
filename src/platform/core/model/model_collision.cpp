// Collision queries against model instances: a uniform grid per prepared
// frame (or the whole model), over the triangles in world space as the
// instance stood (transform and pose) at the last setup or refresh.
#include "platform/core/model/model_instances.h"
#include "platform/platform.h"

namespace pf {

namespace {

// Slot of `frame` in InstanceState::collision, or -1 when out of range. The
// whole model of a one-frame model is that frame: same triangles, same
// indices, so they share one grid (the stage is prepared on frame 0 and
// queried as a whole).
int slotIndex(const InstanceState& s, int frame) {
  const int frames = int(s.view.data->frames.size());
  if (frame == WHOLE_MODEL) return frames == 1 ? 1 : 0;
  if (frame < 0 || frame >= frames) return -1;
  return frame + 1;
}

void appendFrame(const InstanceState& s, size_t f, std::vector<GridTriangle>& out) {
  const MeshFrame& frame = s.view.data->frames[f];
  const bool posed =
      f < s.view.posedPositions.size() && s.view.posedPositions[f].size() == frame.positions.size();
  const std::vector<Vec3>& pos = posed ? s.view.posedPositions[f] : frame.positions;
  const Mat4& world = s.view.world;
  for (const Triangle& t : frame.triangles)
    out.push_back(
        {transform(pos[t.v[0]], world), transform(pos[t.v[1]], world), transform(pos[t.v[2]], world)});
}

void build(InstanceState& s, int slot) {
  std::vector<GridTriangle> tris;
  const size_t frames = s.view.data->frames.size();
  if (slot == 0) {
    size_t total = 0;
    for (const MeshFrame& f : s.view.data->frames) total += f.triangles.size();
    tris.reserve(total);
    for (size_t f = 0; f < frames; ++f) appendFrame(s, f, tris);
  } else {
    tris.reserve(s.view.data->frames[size_t(slot - 1)].triangles.size());
    appendFrame(s, size_t(slot - 1), tris);
  }
  CollisionSlot& c = s.collision[size_t(slot)];
  c.grid.build(std::move(tris), c.divisions[0], c.divisions[1], c.divisions[2]);
  c.ready = true;
}

// The grid for a query: prepared on first use when the game never did.
const CollisionGrid* gridFor(int model, int frame) {
  InstanceState* s = findInstanceState(model);
  if (!s) return nullptr;
  const int slot = slotIndex(*s, frame);
  if (slot < 0) return nullptr;
  if (!s->collision[size_t(slot)].ready) build(*s, slot);
  return &s->collision[size_t(slot)].grid;
}

}  // namespace

void setupCollision(int model, int frame, int divX, int divY, int divZ) {
  InstanceState* s = findInstanceState(model);
  if (!s) return;
  const int slot = slotIndex(*s, frame);
  if (slot < 0) return;
  CollisionSlot& c = s->collision[size_t(slot)];
  c.divisions[0] = divX;
  c.divisions[1] = divY;
  c.divisions[2] = divZ;
  build(*s, slot);
}

void refreshCollision(int model, int frame) {
  InstanceState* s = findInstanceState(model);
  if (!s) return;
  const int slot = slotIndex(*s, frame);
  if (slot >= 0) build(*s, slot);
}

CollisionHit segmentTest(int model, int frame, Vec3 start, Vec3 end) {
  const CollisionGrid* grid = gridFor(model, frame);
  return grid ? grid->segment(start, end) : CollisionHit{};
}

std::vector<SphereHit> sphereTest(int model, int frame, Vec3 centre, float radius) {
  const CollisionGrid* grid = gridFor(model, frame);
  return grid ? grid->sphere(centre, radius) : std::vector<SphereHit>{};
}

}  // namespace pf
