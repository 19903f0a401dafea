// The missile tank's homing missiles: a steep climb, then homing on a marked
// spot near where the tank stood at launch. A strike hurts only a tank near
// that spot, wherever the missile actually went off.
#pragma once

#include <cstdint>

#include "game/enemy_weapons.h"

namespace dv {

constexpr int32_t MISSILE_LIFE = 600;
constexpr float MISSILE_MAX_SPEED = 34.0f;

// Puts a free record into flight from `start`; the target is drawn 1000 to
// 3500 units from `aim` (the tank's position) and 75 below it.
void launchMissile(Missile& missile, pf::Vec3 start, pf::Vec3 aim);

// One frame of flight of an active missile.
void updateMissile(Missile& missile);

// The flying missile with its target marker, or its explosion, or nothing.
void drawMissile(Missile& missile);

// A random 3D vector of length n (n > 0), its direction from the integer
// lattice: per component a sign draw then a magnitude draw 0..n, all three
// drawn again while they are all 0, at most LATTICE_TRIES times (then
// (n, 0, 0)).
pf::Vec3 randomVector(int n);

// The one explosion counter every missile of the game advances: 0 up to
// MISSILE_EXPLOSION_COUNTS - 1, then round again.
constexpr int32_t MISSILE_EXPLOSION_COUNTS = 8;
int32_t missileExplosionCounter();
void setMissileExplosionCounter(int32_t count);  // 0..7; a replay puts back its game's start

// Forgets the explosion model and restarts the counter (a new platform).
void forgetMissileExplosion();

}  // namespace dv
