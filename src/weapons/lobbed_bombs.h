// The bomber beetle's lobbed bombs: thrown on an arc at a point just below
// the tank, bursting where they meet the table.
#pragma once

#include <cstdint>

#include "game/enemy_weapons.h"

namespace dv {

constexpr float BOMB_SPEED = 66.0f;
constexpr int32_t BOMB_LIFE = 300;
constexpr int32_t BOMB_BURST_FRAMES = 16;

// Throws a free record from `start` at 90 below the tank's position.
void launchBomb(Bomb& bomb, pf::Vec3 start);

// One frame of flight of an active bomb that is not bursting.
void updateBomb(Bomb& bomb);

// Turns the bomb's model to its flight direction and places it; the owner
// calls it right after updateBomb.
void orientBomb(const Bomb& bomb);

// The flying bomb, or one frame of its burst.
void drawBomb(Bomb& bomb);

// Forgets the burst model (a new platform).
void forgetBombBurst();

}  // namespace dv
