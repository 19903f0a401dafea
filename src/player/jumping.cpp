// Jumping and hovering on a shared energy of 0..120 that refills on level ground.
#include "player/driving.h"

namespace dv {

namespace {

constexpr int32_t JUMP_ENERGY_MAX = 120;
constexpr int32_t JUMP_COST = 60;
constexpr float JUMP_SPEED = 15.0f;
constexpr float HOVER_SPEED = 5.0f;
constexpr float LEVEL_TOLERANCE = 0.1f;  // height change still counted as level

}  // namespace

// On the ground (as the last vertical step found it) Space jumps; a weak
// energy gives a weaker jump and is used up. In the air it holds the climb
// at HOVER_SPEED, one point of energy per frame.
void updateJump(Player& p) {
  if (!pf::keyHeld(pf::KEY_SPACE)) return;
  if (p.groundHit.hit) {
    if (p.jumpEnergy > JUMP_COST) {
      p.verticalSpeed = JUMP_SPEED;
      p.jumpEnergy -= JUMP_COST;
    } else {
      p.verticalSpeed = float(p.jumpEnergy / 4);
      p.jumpEnergy = 0;
    }
  } else if (p.verticalSpeed < HOVER_SPEED && p.jumpEnergy > 0) {
    p.verticalSpeed = HOVER_SPEED;
    p.jumpEnergy -= 1;
  }
}

// Level means the last frame's moves changed the height by less than 0.1:
// standing, or driving on flat ground, but not climbing a ramp or flying.
void recoverJumpEnergy(Player& p) {
  const float d = p.prevPosition.y - p.position.y;
  if (-LEVEL_TOLERANCE < d && d < LEVEL_TOLERANCE && p.jumpEnergy < JUMP_ENERGY_MAX) {
    p.jumpEnergy += 1;
  }
}

}  // namespace dv
