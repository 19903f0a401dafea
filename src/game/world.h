// The two object pools. Built once at start-up; records are reused through
// their active flags, and only the bonus mode appends enemy records.
#pragma once

#include <vector>

#include "game/enemy.h"
#include "game/item.h"

namespace dv {

struct World {
  std::vector<Enemy> enemies;
  std::vector<Item> items;
};

}  // namespace dv
