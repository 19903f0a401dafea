/*
 * Loads the stage model's triangles and builds the fixed query sets that the collision benchmark
 * cycles through. Each set is built on first use, from a seed of its own through fixtures::Draw,
 * so every run sees the same queries. stageTriangles flattens every frame's triangles into corner
 * triples, and returns an empty vector when the model can't be read.
 */
#include "stage_queries.h"

#include <cmath>

#include "collision/mesh_fixtures.h"
#include "platform/core/model/model_data.h"
#include "platform/core/model/model_readers.h"

namespace bench {

namespace {

using pf::Vec3;

// Draws a point with x and z each within ±7400, at the given height.
pf::Vec3 onTable(fixtures::Draw& d, float y) { return {d.between(-7400, 7400), y, d.between(-7400, 7400)}; }

// Always makes exactly 1024 queries; the benchmarks index with `& 1023` and rely on that count.
template <typename Make>
std::vector<Segment> make(uint32_t seed, Make one) {
  fixtures::Draw draw(seed);
  std::vector<Segment> out;
  for (int i = 0; i < 1024; ++i) out.push_back(one(draw));
  return out;
}

// A horizontal unit vector, since cos² + sin² = 1. This is why every move is exactly 30 units
// long.
Vec3 level(fixtures::Draw& d) {
  const float yaw = d.between(0, 6.2831853f);
  return {std::cos(yaw), 0, std::sin(yaw)};
}

}  // namespace

const std::string& stagePath() {
  static const std::string path = DORVANE_RUN_DIR "/model/table_BIG.mqo";
  return path;
}

const std::vector<pf::CollisionTriangle>& stageTriangles() {
  static const std::vector<pf::CollisionTriangle> tris = [] {
    std::vector<pf::CollisionTriangle> out;
    pf::ModelData model;
    std::string error;
    // The error text is dropped; the empty vector is the signal main checks before anything runs.
    if (!pf::readModelFile(stagePath(), model, error)) return out;
    for (const pf::MeshFrame& f : model.frames)
      for (const pf::Triangle& t : f.triangles)
        out.push_back({f.positions[t.v[0]], f.positions[t.v[1]], f.positions[t.v[2]]});
    return out;
  }();
  return tris;
}

const std::vector<Segment>& groundProbes() {
  static const auto q = make(5, [](fixtures::Draw& d) {
    const Vec3 p = onTable(d, 124);
    // Runs from y = 124 down to y = -21.
    return Segment{p, p - Vec3{0, 145, 0}};
  });
  return q;
}

const std::vector<Segment>& moves() {
  static const auto q = make(6, [](fixtures::Draw& d) {
    const Vec3 p = onTable(d, d.between(30, 300));
    return Segment{p, p + level(d) * 30.0f};
  });
  return q;
}

const std::vector<Segment>& shots() {
  static const auto q = make(7, [](fixtures::Draw& d) {
    const Vec3 p = onTable(d, d.between(30, 300));
    // Normalizing after the vertical offset is added keeps each shot 1000 long. A tilt of up to
    // 0.15 against a unit level vector is about 8.5 degrees.
    const Vec3 dir = pf::normalize(level(d) + Vec3{0, d.between(-0.15f, 0.15f), 0});
    return Segment{p, p + dir * 1000.0f};
  });
  return q;
}

std::vector<pf::Vec3> sphereCentres() {
  fixtures::Draw draw(9);
  std::vector<Vec3> out;
  // Unlike the segment sets, this returns a fresh copy on every call; runSpheres keeps its own
  // static copy.
  for (int i = 0; i < 1024; ++i) out.push_back(onTable(draw, draw.between(40, 300)));
  return out;
}

}  // namespace bench
