// The same segment queries through Embree's rtcIntersect1, as a yardstick for
// our own structure. Built only when Embree is installed.
#pragma once

#include <vector>

#include "platform/core/collision/collision_tree.h"

namespace bench {

class EmbreeStage {
 public:
  explicit EmbreeStage(const std::vector<pf::CollisionTriangle>& tris);
  ~EmbreeStage();
  EmbreeStage(const EmbreeStage&) = delete;
  EmbreeStage& operator=(const EmbreeStage&) = delete;

  // Hit flag and triangle index of the nearest crossing on start-end.
  bool segment(pf::Vec3 start, pf::Vec3 end, int& triangle) const;

 private:
  void* device_ = nullptr;
  void* scene_ = nullptr;
};

}  // namespace bench
