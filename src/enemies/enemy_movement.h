// The movement verbs every enemy type shares: a sphere move through the stage
// that slides along walls, one frame of gravity with ground and ceiling
// probes, turning to face a point, and three small vector helpers. The stage
// is game().stageModel, frame 0.
#pragma once

#include "enemies/enemy.h"
#include "platform/platform.h"

namespace dv {

// Moves the enemy by `move` when its sphere (radius `radius`) fits at the new
// place, else tries to slide along the touched walls. Touching a steep
// triangle (normal y below 0.5) switches an orange off and alerts an idle
// enemy (state 0 -> 1, no animation change).
void moveWithCollision(Enemy& enemy, pf::Vec3 move);

// One slide attempt of moveWithCollision; true when the enemy was moved.
// Gives up once `slideDepth` passes 5.
bool slideAlong(Enemy& enemy, pf::Vec3 slide);

// One frame of vertical motion: 0.8 gravity, terminal fall 20, ground probe
// `height` long, ceiling rebound at -1.6.
void applyGravity(Enemy& enemy);

// Turns `model` so that its local -Z points horizontally at `point`. A point
// straight above or below the enemy gives no direction: the facing is kept.
void faceTowards(Enemy& enemy, pf::Vec3 point);

// A horizontal vector of length n whose direction comes from the integer
// lattice: four random draws per try (a, b, sign of a, sign of b), repeated
// while a and b are both 0. n <= 0 gives (0, 0, 0) and draws nothing.
pf::Vec3 randomHorizontal(int n);

// The tries of a lattice draw before it gives up with (n, 0, 0). A working
// random source fails one try in four at worst, so no game ever sees the
// cap; a replay whose random state draws 0 after 0 cannot spin for ever.
constexpr int LATTICE_TRIES = 64;

// Single-precision distance (square root of the summed squared differences)
// and dot product: the platform's own, so both names mean one function.
using pf::distance;
using pf::dot;

// Unit vector of v, or (0, 0, 0) when v has no length. Used wherever a vector
// that can be zero in rare cases would be normalised.
pf::Vec3 normalizeOrZero(pf::Vec3 v);

}  // namespace dv
