// Construction of enemy records and the two re-initialisations: the reset at
// every game start and the spawn that brings one record to life.
#pragma once

#include <cstdint>

#include "game/enemy.h"
#include "platform/platform.h"

namespace dv {

// Weapon array sizes per owner.
constexpr int MISSILES_PER_TANK = 30;
constexpr int BOMBS_PER_BEETLE = 5;
constexpr int NEEDLES_PER_BEETLE = 20;

// Builds an inactive record of `type` (1..6) at `position`, loading the
// type's assets. Type-4 records share one orange model.
Enemy makeEnemy(int type, pf::Vec3 position);

// The orange model shared by every type-4 record; the next construction
// loads it again after markOrangeModelUnloaded() (the start of a pool build).
int32_t sharedOrangeModel();
void markOrangeModelUnloaded();

// Game start: clears the record back to its type's starting state, inactive.
void resetEnemy(Enemy& enemy);

// Brings an inactive record to life in state 0: at (0, 1000, 0), an orange at
// (0, 0, 0) (its first update lifts it). Hard mode speeds chasers up by 1.2
// and gives gas apples 180 hit points.
void spawnEnemy(Enemy& enemy);

}  // namespace dv
