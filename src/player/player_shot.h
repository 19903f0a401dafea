// One shot of the tank's gun. 300 records, built from one template.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace dv {

struct PlayerShot {
  pf::Vec3 position;
  pf::Vec3 direction;            // unit flight direction
  pf::Vec3 velocity;             // direction * speed
  float hitRadius = 10.0f;       // reach against hit spheres
  float speed = 65.0f;
  bool active = false;
  int32_t model = -1;            // one handle shared by every record
  int32_t* scoreTarget = nullptr;  // the owning player's score
};

constexpr int SHOT_POOL_SIZE = 300;

}  // namespace dv
