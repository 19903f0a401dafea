// The two per-frame walks over the enemy pool (and the item pool with it).
#pragma once

#include "game/world.h"

namespace dv {

constexpr float FALL_OUT_HEIGHT = -1800.0f;

// The proximity alert, then every enemy from the last record to the first
// (its type's update, its hit spheres moved onto it, switched off below
// y = -1800), then every item from the last to the first.
void updateEnemies(World& world);

// Every item, then every enemy, from the last record to the first.
void drawEnemies(World& world);

}  // namespace dv
