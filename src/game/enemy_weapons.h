// Projectile records owned by the enemies that fire them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace dv {

struct Missile {
  pf::Vec3 position;
  pf::Vec3 velocity;
  pf::Vec3 target;           // the point the missile homes in on
  bool active = false;       // in flight
  int32_t model = -1;        // shared by all missiles of one owner
  int32_t markerModel = -1;  // shared likewise
  int32_t lifeTimer = 0;     // 600 at launch
  bool exploding = false;
};

struct Bomb {
  pf::Vec3 position;
  pf::Vec3 velocity;
  int32_t model = -1;        // shared by all bombs of one owner
  int32_t lifeTimer = 0;     // 300 at launch
  bool active = false;       // flying or bursting
  bool bursting = false;
  int32_t burstFrame = 0;
};

struct NeedleMine {
  pf::Vec3 position;
  pf::Vec3 velocity;
  int32_t mineModel = -1;
  int32_t needleModel = -1;
  int32_t lifeTimer = 0;     // 200 at launch
  bool active = false;
  bool landed = false;
  bool triggered = false;
  int32_t needleGrowth = 0;  // 0..4
};

}  // namespace dv
