// Driving and jumping: the keys become a velocity, Space a jump or a hover,
// and the frame's moves run through the stage collision.
#pragma once

#include "player/player.h"

namespace dv {

// One frame of driving, with the fire, bomb and view inputs at their places.
void updateDriving(Player& player);

// Space: a jump from the ground, a hover in the air; both spend jumpEnergy.
void updateJump(Player& player);

// One point of jumpEnergy back per frame while the last frame was level.
void recoverJumpEnergy(Player& player);

// Turns `model` about +Y so that its -Z side faces `target` as seen from the
// tank's position. A target straight above or below leaves it as it was.
void faceTowards(const Player& player, pf::Vec3 target, int model);

}  // namespace dv
