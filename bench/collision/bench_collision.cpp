// Segment and sphere queries on the game's stage (build/run/model/table_BIG.mqo)
// in the collision tree the game builds for it. One query per iteration:
// the reported time is the time per query. After the runs, a table gives our
// time over Embree's for each segment kind (when Embree is built in) and the
// brute force's time over ours for each sphere radius, from CPU time (the
// machine is shared; wall time counts other people's work); with
// --benchmark_repetitions the medians are used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collision/collision_tree.h"
#include "stage_queries.h"
#ifdef DORVANE_HAVE_EMBREE
#include "embree_reference.h"
#endif

namespace {

using bench::Segment;
using pf::Vec3;

// Each radius gets an Ours and a BruteForce benchmark and a table row, all named from int(r).
// Radii that round to the same integer would therefore share names.
constexpr float kRadii[] = {40, 64, 100, 600};  // the enemies', the tank's, and a wide one

// Built once, on first use. checkAgreement calls this before any benchmark runs, so the build time
// never lands inside a timed query loop.
const pf::CollisionTree& stageTree() {
  static const pf::CollisionTree tree = [] {
    pf::CollisionTree g;
    g.build(bench::stageTriangles());
    return g;
  }();
  return tree;
}

#ifdef DORVANE_HAVE_EMBREE
// Like stageTree, this is first built by checkAgreement, outside the timed loops.
const bench::EmbreeStage& embreeStage() {
  static const bench::EmbreeStage stage(bench::stageTriangles());
  return stage;
}
#endif

enum class Engine { Ours, BruteForce, Embree };

// DoNotOptimize keeps each query's result from being discarded. Embree is only registered when it
// is built in, so the empty branch is never timed.
void runSegments(benchmark::State& state, const std::vector<Segment>& queries, Engine engine) {
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // `& 1023` cycles through the 1024 queries of a set; iteration 1024 goes back to query 0.
    const Segment& s = queries[i++ & 1023];
    bool hit = false;
    if (engine == Engine::Ours) {
      const pf::CollisionHit h = stageTree().segment(s.start, s.end);
      benchmark::DoNotOptimize(h);
      hit = h.hit != 0;
    } else if (engine == Engine::BruteForce) {
      const pf::CollisionHit h = pf::segmentBruteForce(bench::stageTriangles(), s.start, s.end);
      benchmark::DoNotOptimize(h);
      hit = h.hit != 0;
    } else {
#ifdef DORVANE_HAVE_EMBREE
      // Embree leaves `tri` alone on a miss, so it stays -1.
      int tri = -1;
      hit = embreeStage().segment(s.start, s.end, tri);
      benchmark::DoNotOptimize(tri);
#endif
    }
    hits += size_t(hit);
  }
  // For example, 300 hits in 1000 iterations report 30.
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

// `centres` is generated once per process; like the segment sets, it holds the 1024 entries the
// mask needs.
void runSpheres(benchmark::State& state, float radius, Engine engine) {
  static const std::vector<Vec3> centres = bench::sphereCentres();
  size_t i = 0, touched = 0;
  for (auto _ : state) {
    const Vec3 c = centres[i++ & 1023];
    // Both engines' results share a type, so the conditional picks one without a copy into another
    // container. `touched` counts the results each query returns.
    const auto hits = engine == Engine::Ours ? stageTree().sphere(c, radius)
                                             : pf::sphereBruteForce(bench::stageTriangles(), c, radius);
    touched += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["touched/query"] = double(touched) / double(state.iterations());
}

// The accessor is called only when a benchmark or checkAgreement runs, so a set is built on its
// first use.
struct Kind {
  const char* name;
  const std::vector<Segment>& (*queries)();
};
const Kind kKinds[] = {{"GroundProbe", bench::groundProbes}, {"Move30", bench::moves}, {"Shot1000", bench::shots}};

void registerAll() {
  for (const Kind& k : kKinds) {
    // The function pointer is captured by value, because the lambdas run after registerAll has
    // returned.
    auto queries = k.queries;
    benchmark::RegisterBenchmark((std::string("Segment/") + k.name + "/Ours").c_str(),
                                 [queries](benchmark::State& s) { runSegments(s, queries(), Engine::Ours); });
#ifdef DORVANE_HAVE_EMBREE
    benchmark::RegisterBenchmark((std::string("Segment/") + k.name + "/Embree").c_str(),
                                 [queries](benchmark::State& s) { runSegments(s, queries(), Engine::Embree); });
#endif
  }
  // Brute force is registered for ground probes only, and no table row reads it.
  benchmark::RegisterBenchmark("Segment/GroundProbe/BruteForce", [](benchmark::State& s) {
    runSegments(s, bench::groundProbes(), Engine::BruteForce);
  });
  for (float r : kRadii) {
    const std::string name = "Sphere/r" + std::to_string(int(r));
    benchmark::RegisterBenchmark((name + "/Ours").c_str(),
                                 [r](benchmark::State& s) { runSpheres(s, r, Engine::Ours); });
    benchmark::RegisterBenchmark((name + "/BruteForce").c_str(),
                                 [r](benchmark::State& s) { runSpheres(s, r, Engine::BruteForce); });
  }
  // Each iteration builds a fresh tree, independent of the cached one. The millisecond unit is
  // converted back to ns by the reporter.
  benchmark::RegisterBenchmark("Build/Stage", [](benchmark::State& state) {
    for (auto _ : state) {
      pf::CollisionTree g;
      g.build(bench::stageTriangles());
      benchmark::DoNotOptimize(g);
    }
  })->Unit(benchmark::kMillisecond);
}

// Keeps each benchmark's time per query: the median when repeated, else the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by run name. A "name#median" entry records that a median has been seen for that name.
  std::map<std::string, double> nanoseconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.str();
      // CPU time per iteration. Millisecond runs are scaled by 1e6 to ns, and any other unit is
      // taken as ns, the library's default. For example, repetitions of 12, 10 and 11 ns first
      // keep 12 through emplace, then the median sets 11.
      const double ns = r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        nanoseconds[name] = ns;
      else if (r.run_type == Run::RT_Iteration && !nanoseconds.count(name + "#median"))
        nanoseconds.emplace(name, ns);  // the first run, until a median replaces it
      // main also looks up this marker to decide whether to label the table as medians.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") nanoseconds[name + "#median"] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Names that never ran (filtered out, or Embree not built in) give 0, which main treats as
  // absent.
  double get(const std::string& name) const {
    auto it = nanoseconds.find(name);
    return it == nanoseconds.end() ? 0.0 : it->second;
  }
};

// The tree against brute force on every query set, and how often Embree names
// the same triangle (it has its own edge and tie rules, so only a yardstick).
void checkAgreement() {
  const auto& tris = bench::stageTriangles();
  int mismatches = 0, queries = 0;
#ifdef DORVANE_HAVE_EMBREE
  int embreeSame = 0;
#endif
  for (const Kind& k : kKinds)
    for (const Segment& s : k.queries()) {
      const pf::CollisionHit g = stageTree().segment(s.start, s.end);
      const pf::CollisionHit b = pf::segmentBruteForce(tris, s.start, s.end);
      ++queries;
      // Positions are compared with ==, so the tree must reproduce brute force exactly, not just
      // find the same triangle.
      if (g.hit != b.hit || g.triangle != b.triangle || !(g.position == b.position)) ++mismatches;
#ifdef DORVANE_HAVE_EMBREE
      int tri = -1;
      const bool hit = embreeStage().segment(s.start, s.end, tri);
      // Counts as agreement when both miss, or when both hit and name the same triangle.
      if (hit == (g.hit != 0) && (!hit || tri == g.triangle)) ++embreeSame;
#endif
    }
  std::printf("stage: %s, %zu triangles\n", bench::stagePath().c_str(), tris.size());
  std::printf("tree vs brute force: %d of %d segment queries differ\n", mismatches, queries);
#ifdef DORVANE_HAVE_EMBREE
  std::printf("embree names the same triangle (or also misses) on %d of %d\n", embreeSame, queries);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Every benchmark indexes the stage, so an empty stage ends the run before registration.
  if (bench::stageTriangles().empty()) {
    std::fprintf(stderr, "no stage at %s: build the game data first (cmake --build build)\n",
                 bench::stagePath().c_str());
    return 1;
  }
  // Comes before registration and running. Besides printing the check, this builds the cached tree
  // and the Embree scene.
  checkAgreement();
  registerAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nCPU time per query%s:\n", reporter.get("Segment/GroundProbe/Ours#median") > 0 ? " (medians)" : "");
  for (const Kind& k : kKinds) {
    const std::string base = std::string("Segment/") + k.name;
    const double ours = reporter.get(base + "/Ours"), embree = reporter.get(base + "/Embree");
    // A kind whose Ours run was filtered out gets no row.
    if (ours <= 0) continue;
    if (embree > 0)
      std::printf("  segment %-12s ours %9.1f ns  embree %9.1f ns  ours/embree %5.2fx\n", k.name, ours, embree,
                  ours / embree);
    else
      std::printf("  segment %-12s ours %9.1f ns  (embree not built in)\n", k.name, ours);
  }
  for (float r : kRadii) {
    const std::string base = "Sphere/r" + std::to_string(int(r));
    const double ours = reporter.get(base + "/Ours"), brute = reporter.get(base + "/BruteForce");
    // Higher means the tree is faster. For example, brute force at 5000 ns against ours at 250 ns
    // prints 20.0x.
    if (ours > 0 && brute > 0)
      std::printf("  sphere  r=%-10d ours %9.1f ns  brute %9.1f ns  brute/ours %5.1fx\n", int(r), ours, brute,
                  brute / ours);
  }
  benchmark::Shutdown();
  return 0;
}
