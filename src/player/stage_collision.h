// The tank against the stage: gravity with ground and ceiling probes, and a
// sphere move that slides along walls. Every test is against the whole of
// game().stageModel.
#pragma once

#include "player/player.h"

namespace dv {

constexpr float TANK_GRAVITY = 0.8f;          // per frame per frame
constexpr float TANK_TERMINAL_FALL = -20.0f;  // per frame
constexpr float TANK_CEILING_REBOUND = -1.6f;
constexpr int TANK_SLIDE_LIMIT = 5;           // slide attempts per collision move

// Gravity for the next frame, then a snap onto the ground (clearance - 1
// above it) or under a ceiling. `clearance` is rideHeight + 20.
void updateVertical(Player& player, int clearance);

// Moves the tank's sphere by `move`; where it would touch the stage, tries
// to slide along the touched walls instead, or stays.
void moveWithCollision(Player& player, pf::Vec3 move);

// One slide attempt of a collision move; true when the tank moved by `step`.
bool trySlide(Player& player, pf::Vec3 step);

}  // namespace dv
