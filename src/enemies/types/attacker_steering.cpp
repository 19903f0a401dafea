/*
 * Two velocity rules for ranged enemies: an unbounded random drift for idle ones, and a
 * distance-banded rule around the player that leaves facing to the caller.
 */
#include "enemies/types/attacker_steering.h"

#include "enemies/enemy_movement.h"
#include "game/access.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr float CLOSE_IN_BEYOND = 3100.0f;
constexpr float BACK_AWAY_BELOW = 2900.0f;
constexpr float COAST_DECAY = 0.9f;
constexpr float COAST_STOP_SPEED = 5.0f;

}  // namespace

void roam(Enemy& e) {
  e.velocity += randomHorizontal(1);
  moveWithCollision(e, e.velocity);
  faceTowards(e, e.position + e.velocity);
}

StandOff steerAtStandOff(Enemy& e) {
  const pf::Vec3 tank = player().position;
  const float d = distance(tank, e.position);
  const pf::Vec3 dir = normalizeOrZero(tank - e.position);
  if (d > CLOSE_IN_BEYOND) {
    e.velocity = normalizeOrZero(e.velocity + dir * float(e.speed)) * float(e.speed);
    return StandOff::CloseIn;
  }
  if (d >= BACK_AWAY_BELOW) {
    const float s = pf::length(e.velocity);
    // Each Hold frame scales the speed by 0.9 (20, 18, 16.2...) and snaps it to zero once it is 5
    // or less.
    e.velocity = s > COAST_STOP_SPEED ? normalizeOrZero(e.velocity) * (s * COAST_DECAY) : pf::Vec3{0, 0, 0};
    return StandOff::Hold;
  }
  // Integer halving: speed 7 backs away at 3.
  e.velocity = dir * float(-(e.speed / 2));
  return StandOff::BackAway;
}

}  // namespace dv
