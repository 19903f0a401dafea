// The two steps every enemy type shares, used as the whole update and draw by
// types whose own behaviour has not landed yet.
#pragma once

#include "enemies/enemy.h"

namespace dv {

// Nothing while inactive; the common death (sound, loot, off) in state 4.
void updateWithCommonDeath(Enemy& enemy);

// While active: the model at position lowered by height, its collision data
// refreshed for model-tested types, then drawn.
void drawLoweredModel(Enemy& enemy);

}  // namespace dv
