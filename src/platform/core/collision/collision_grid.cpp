#include "platform/core/collision/collision_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/collision/triangle_tests.h"

namespace pf {

namespace {

// Per-thread "already tested in this query" stamps, indexed by triangle. Every
// query takes a fresh stamp value, so one array serves every grid and the
// queries stay const and free of allocations once it has grown.
struct QueryStamps {
  std::vector<uint32_t> marks;
  uint32_t current = 0;

  uint32_t begin(size_t triangles) {
    if (marks.size() < triangles) marks.resize(triangles, 0);
    if (++current == 0) {  // wrapped: forget every old stamp
      std::fill(marks.begin(), marks.end(), 0u);
      current = 1;
    }
    return current;
  }
  // True the first time a triangle is seen in the current query.
  bool first(int tri) {
    if (marks[size_t(tri)] == current) return false;
    marks[size_t(tri)] = current;
    return true;
  }
};

thread_local QueryStamps stamps;

float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

bool isDegenerate(Vec3 normal) { return normal == Vec3{}; }

// Keeps the crossing nearest to the start; equal distances go to the lower
// triangle index, as a forward scan over all triangles would decide.
struct NearestCrossing {
  bool found = false;
  float t = 0;
  int tri = 0;
  Vec3 position;

  void offer(int index, const SegmentCrossing& c) {
    if (!found || c.t < t || (c.t == t && index < tri)) {
      found = true;
      t = c.t;
      tri = index;
      position = c.position;
    }
  }
};

}  // namespace

struct CollisionGrid::Impl {
  // Cell boundaries are computed in double from the same float origin and
  // size both when triangles are registered and when queries walk the grid.
  static double origin(const CollisionGrid& g, int axis) { return component(g.min_, axis); }
  static double cellSize(const CollisionGrid& g, int axis) { return component(g.cell_, axis); }

  static int cellOf(const CollisionGrid& g, int axis, double coordinate) {
    const double f = std::floor((coordinate - origin(g, axis)) / cellSize(g, axis));
    if (!(f >= 0.0)) return 0;
    if (f >= double(g.div_[axis] - 1)) return g.div_[axis] - 1;
    return int(f);
  }

  static const std::vector<int>& cell(const CollisionGrid& g, const int idx[3]) {
    return g.cells_[size_t((idx[2] * g.div_[1] + idx[1]) * g.div_[0] + idx[0])];
  }

  static void computeBounds(CollisionGrid& g);
  static void registerTriangle(CollisionGrid& g, int index);
  static void walkSegment(const CollisionGrid& g, Vec3 start, Vec3 dir, NearestCrossing& best);
};

void CollisionGrid::Impl::computeBounds(CollisionGrid& g) {
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (size_t i = 0; i < g.tris_.size(); ++i) {
    if (isDegenerate(g.normals_[i])) continue;
    for (Vec3 p : {g.tris_[i].a, g.tris_[i].b, g.tris_[i].c}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const float magnitude = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z),
                                    std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
  // Far above float rounding of the queries, far below any feature size; it
  // also gives a flat mesh (a lone floor) a grid of non-zero height.
  g.pad_ = 1e-4f * extent + 1e-5f * magnitude + 1e-4f;
  g.min_ = lo - Vec3{g.pad_, g.pad_, g.pad_};
  g.max_ = hi + Vec3{g.pad_, g.pad_, g.pad_};
  g.cell_ = {(g.max_.x - g.min_.x) / float(g.div_[0]), (g.max_.y - g.min_.y) / float(g.div_[1]),
             (g.max_.z - g.min_.z) / float(g.div_[2])};
}

void CollisionGrid::Impl::registerTriangle(CollisionGrid& g, int index) {
  const GridTriangle& t = g.tris_[size_t(index)];
  int first[3], last[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float a = component(t.a, axis), b = component(t.b, axis), c = component(t.c, axis);
    first[axis] = cellOf(g, axis, double(std::min({a, b, c})) - g.pad_);
    last[axis] = cellOf(g, axis, double(std::max({a, b, c})) + g.pad_);
  }
  int idx[3];
  for (idx[2] = first[2]; idx[2] <= last[2]; ++idx[2])
    for (idx[1] = first[1]; idx[1] <= last[1]; ++idx[1])
      for (idx[0] = first[0]; idx[0] <= last[0]; ++idx[0]) {
        double boxMin[3], boxMax[3];
        for (int axis = 0; axis < 3; ++axis) {
          boxMin[axis] = origin(g, axis) + idx[axis] * cellSize(g, axis) - g.pad_;
          boxMax[axis] = origin(g, axis) + (idx[axis] + 1) * cellSize(g, axis) + g.pad_;
        }
        if (triangleOverlapsBox(t, boxMin, boxMax))
          g.cells_[size_t((idx[2] * g.div_[1] + idx[1]) * g.div_[0] + idx[0])].push_back(index);
      }
}

void CollisionGrid::build(std::vector<GridTriangle> triangles, int divX, int divY, int divZ) {
  tris_ = std::move(triangles);
  normals_.resize(tris_.size());
  bool anySolid = false;
  for (size_t i = 0; i < tris_.size(); ++i) {
    normals_[i] = faceNormal(tris_[i]);
    anySolid = anySolid || !isDegenerate(normals_[i]);
  }
  div_[0] = std::max(divX, 1);
  div_[1] = std::max(divY, 1);
  div_[2] = std::max(divZ, 1);
  cells_.clear();
  if (!anySolid) {  // nothing can ever be hit: queries see no cells
    min_ = max_ = cell_ = Vec3{};
    pad_ = 0;
    return;
  }
  Impl::computeBounds(*this);
  cells_.resize(size_t(div_[0]) * size_t(div_[1]) * size_t(div_[2]));
  for (size_t i = 0; i < tris_.size(); ++i)
    if (!isDegenerate(normals_[i])) Impl::registerTriangle(*this, int(i));
}

bool CollisionGrid::empty() const { return tris_.empty(); }

size_t CollisionGrid::triangleCount() const { return tris_.size(); }

// Amanatides-Woo walk over the cells the segment crosses, in double along the
// very line the float triangle test uses (start + t * dir). The walk stops once
// the best crossing lies clearly before the current cell's exit: every
// triangle that could still tie or win would have to reach into this cell.
void CollisionGrid::Impl::walkSegment(const CollisionGrid& g, Vec3 start, Vec3 dir,
                                      NearestCrossing& best) {
  double s[3], d[3];
  double tEnter = 0.0, tLeave = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    s[axis] = component(start, axis);
    d[axis] = component(dir, axis);
    const double lo = component(g.min_, axis), hi = component(g.max_, axis);
    if (d[axis] == 0.0) {
      if (s[axis] < lo || s[axis] > hi) return;
      continue;
    }
    double ta = (lo - s[axis]) / d[axis], tb = (hi - s[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    tEnter = std::max(tEnter, ta);
    tLeave = std::min(tLeave, tb);
  }
  if (tEnter > tLeave) return;

  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double margin = double(g.pad_) / length;
  int idx[3], step[3];
  for (int axis = 0; axis < 3; ++axis) {
    idx[axis] = cellOf(g, axis, s[axis] + d[axis] * tEnter);
    step[axis] = d[axis] > 0.0 ? 1 : -1;
  }
  auto exitT = [&](int axis) {
    if (d[axis] == 0.0) return std::numeric_limits<double>::infinity();
    const int boundary = idx[axis] + (step[axis] > 0 ? 1 : 0);
    return (origin(g, axis) + boundary * cellSize(g, axis) - s[axis]) / d[axis];
  };

  for (;;) {
    for (int tri : cell(g, idx)) {
      if (!stamps.first(tri)) continue;
      SegmentCrossing c;
      if (crossSegment(g.tris_[size_t(tri)], start, dir, c)) best.offer(tri, c);
    }
    const double tx = exitT(0), ty = exitT(1), tz = exitT(2);
    const int axis = (tx <= ty && tx <= tz) ? 0 : (ty <= tz ? 1 : 2);
    const double tExit = std::min({tx, ty, tz});
    if (tExit >= tLeave) return;
    if (best.found && double(best.t) + margin < tExit) return;
    idx[axis] += step[axis];
    if (idx[axis] < 0 || idx[axis] >= g.div_[axis]) return;
  }
}

CollisionHit CollisionGrid::segment(Vec3 start, Vec3 end) const {
  CollisionHit hit;
  if (cells_.empty() || !validSegment(start, end)) return hit;
  stamps.begin(tris_.size());
  NearestCrossing best;
  Impl::walkSegment(*this, start, end - start, best);
  if (!best.found) return hit;
  hit.hit = 1;
  hit.position = best.position;
  hit.triangle = best.tri;
  hit.normal = normals_[size_t(best.tri)];
  return hit;
}

std::vector<SphereHit> CollisionGrid::sphere(Vec3 centre, float radius) const {
  std::vector<SphereHit> hits;
  if (cells_.empty() || !validSphere(centre, radius)) return hits;
  int first[3], last[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double c = component(centre, axis);
    const double reach = double(radius) + pad_;
    if (c + reach < component(min_, axis) || c - reach > component(max_, axis)) return hits;
    first[axis] = Impl::cellOf(*this, axis, c - reach);
    last[axis] = Impl::cellOf(*this, axis, c + reach);
  }
  stamps.begin(tris_.size());
  int idx[3];
  for (idx[2] = first[2]; idx[2] <= last[2]; ++idx[2])
    for (idx[1] = first[1]; idx[1] <= last[1]; ++idx[1])
      for (idx[0] = first[0]; idx[0] <= last[0]; ++idx[0])
        for (int tri : Impl::cell(*this, idx)) {
          if (!stamps.first(tri)) continue;
          if (touchesSphere(tris_[size_t(tri)], centre, radius))
            hits.push_back({tri, normals_[size_t(tri)]});
        }
  std::sort(hits.begin(), hits.end(),
            [](const SphereHit& a, const SphereHit& b) { return a.triangle < b.triangle; });
  return hits;
}

CollisionHit segmentBruteForce(const std::vector<GridTriangle>& tris, Vec3 start, Vec3 end) {
  CollisionHit hit;
  if (!validSegment(start, end)) return hit;
  const Vec3 dir = end - start;
  NearestCrossing best;
  for (size_t i = 0; i < tris.size(); ++i) {
    SegmentCrossing c;
    if (crossSegment(tris[i], start, dir, c) && !isDegenerate(faceNormal(tris[i])))
      best.offer(int(i), c);
  }
  if (!best.found) return hit;
  hit.hit = 1;
  hit.position = best.position;
  hit.triangle = best.tri;
  hit.normal = faceNormal(tris[size_t(best.tri)]);
  return hit;
}

std::vector<SphereHit> sphereBruteForce(const std::vector<GridTriangle>& tris, Vec3 centre,
                                        float radius) {
  std::vector<SphereHit> hits;
  if (!validSphere(centre, radius)) return hits;
  for (size_t i = 0; i < tris.size(); ++i) {
    if (!touchesSphere(tris[i], centre, radius)) continue;
    const Vec3 n = faceNormal(tris[i]);
    if (!isDegenerate(n)) hits.push_back({int(i), n});
  }
  return hits;
}

}  // namespace pf
