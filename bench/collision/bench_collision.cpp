// Segment and sphere queries on a stage-like table of about 20 000 triangles
// in the stage's 64 x 2 x 64 grid. One query per iteration: the reported time
// is the time per query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "collision/mesh_fixtures.h"
#include "platform/core/collision/collision_grid.h"

namespace {

using pf::Vec3;

const std::vector<pf::GridTriangle>& stage() {
  static const auto tris = fixtures::stageMesh(98);
  return tris;
}

const pf::CollisionGrid& stageGrid() {
  static const pf::CollisionGrid grid = [] {
    pf::CollisionGrid g;
    g.build(stage(), 64, 2, 64);
    return g;
  }();
  return grid;
}

struct Segment {
  Vec3 start, end;
};

// 1024 queries of one kind, cycled through.
template <typename Make>
std::vector<Segment> segments(Make make) {
  fixtures::Draw draw(5);
  std::vector<Segment> out;
  for (int i = 0; i < 1024; ++i) out.push_back(make(draw));
  return out;
}

Vec3 onTable(fixtures::Draw& d, float y) { return {d.between(-7400, 7400), y, d.between(-7400, 7400)}; }

Segment groundProbe(fixtures::Draw& d) {
  const Vec3 p = onTable(d, 124);
  return {p, p - Vec3{0, 145, 0}};
}
Segment shotStep(fixtures::Draw& d) {  // one frame of a shot: 40 units, level
  const Vec3 p = onTable(d, d.between(30, 300));
  const float yaw = d.between(0, 6.2831853f);
  return {p, p + Vec3{std::cos(yaw), 0, -std::sin(yaw)} * 40.0f};
}
Segment longFlight(fixtures::Draw& d) {  // across the whole room
  const Vec3 p = onTable(d, d.between(30, 2000));
  return {p, p + pf::normalize(d.inBox({-1, -0.3f, -1}, {1, 0.3f, 1})) * 40000.0f};
}

void runSegments(benchmark::State& state, const std::vector<Segment>& queries, bool brute) {
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Segment& s = queries[i++ & 1023];
    const pf::CollisionHit h =
        brute ? pf::segmentBruteForce(stage(), s.start, s.end) : stageGrid().segment(s.start, s.end);
    hits += size_t(h.hit);
    benchmark::DoNotOptimize(h);
  }
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
  state.counters["triangles"] = double(stage().size());
}

void BM_SegmentGroundProbe(benchmark::State& s) { runSegments(s, segments(groundProbe), false); }
void BM_SegmentShotStep(benchmark::State& s) { runSegments(s, segments(shotStep), false); }
void BM_SegmentLongFlight(benchmark::State& s) { runSegments(s, segments(longFlight), false); }
void BM_SegmentGroundProbeBruteForce(benchmark::State& s) { runSegments(s, segments(groundProbe), true); }

void runSpheres(benchmark::State& state, float radius, bool brute) {
  fixtures::Draw draw(9);
  std::vector<Vec3> centres;
  for (int i = 0; i < 1024; ++i) centres.push_back(onTable(draw, draw.between(90, 300)));
  size_t i = 0, touched = 0;
  for (auto _ : state) {
    const Vec3 c = centres[i++ & 1023];
    const auto hits = brute ? pf::sphereBruteForce(stage(), c, radius) : stageGrid().sphere(c, radius);
    touched += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["touched/query"] = double(touched) / double(state.iterations());
}

void BM_SphereTank(benchmark::State& s) { runSpheres(s, 100, false); }
void BM_SphereWide(benchmark::State& s) { runSpheres(s, 600, false); }
void BM_SphereTankBruteForce(benchmark::State& s) { runSpheres(s, 100, true); }

void BM_BuildStageGrid(benchmark::State& state) {
  for (auto _ : state) {
    pf::CollisionGrid g;
    g.build(stage(), 64, 2, 64);
    benchmark::DoNotOptimize(g);
  }
  state.counters["triangles"] = double(stage().size());
}

BENCHMARK(BM_SegmentGroundProbe);
BENCHMARK(BM_SegmentShotStep);
BENCHMARK(BM_SegmentLongFlight);
BENCHMARK(BM_SegmentGroundProbeBruteForce);
BENCHMARK(BM_SphereTank);
BENCHMARK(BM_SphereWide);
BENCHMARK(BM_SphereTankBruteForce);
BENCHMARK(BM_BuildStageGrid)->Unit(benchmark::kMillisecond);

}  // namespace
