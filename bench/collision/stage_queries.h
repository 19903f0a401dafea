// The real stage and the query sets the collision benchmark runs over it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/collision/collision_tree.h"

namespace bench {

// The game's stage in world space (every frame, in order, as the whole-model
// grid sees it); empty when the generated model is missing.
const std::vector<pf::CollisionTriangle>& stageTriangles();
const std::string& stagePath();

struct Segment {
  pf::Vec3 start, end;
};

// 1024 queries of each kind, cycled through by the benchmarks.
const std::vector<Segment>& groundProbes();   // 145 units straight down from tank height
const std::vector<Segment>& moves();          // 30 units, level: a frame of driving
const std::vector<Segment>& shots();          // 1000 units, nearly level
std::vector<pf::Vec3> sphereCentres();        // above the table, where tanks and enemies are

}  // namespace bench
