// A pickup dropped by a dying enemy.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace dv {

struct Item {
  int32_t kind = 0;          // 0..8, see ItemKind
  float spinAngle = 0.0f;    // radians about +Y; wraps at 30.0
  int32_t model = -1;        // this record's own model instance
  pf::Vec3 position;
  bool active = false;
  int32_t lifeTimer = 0;     // frames before the item lapses; set by spawnItem
};

enum ItemKind : int32_t {
  ITEM_SCORE_L = 0, ITEM_SCORE_M, ITEM_SCORE_H, ITEM_SMALL_HP, ITEM_HP,
  ITEM_SMALL_CHARGE, ITEM_CHARGE, ITEM_RAPID_FIRE, ITEM_SCORE_LOCK, ITEM_KIND_COUNT
};

}  // namespace dv
