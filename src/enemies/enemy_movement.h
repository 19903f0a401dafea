// The movement verbs every enemy type shares: a sphere move through the stage
// that slides along walls, one frame of gravity with ground and ceiling
// probes and turning to face a point (the vector helpers they use are in
// game/vectors.h). The stage is game().stageModel, frame 0.
#pragma once

#include "game/enemy.h"
#include "game/vectors.h"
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

}  // namespace dv
