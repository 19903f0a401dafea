// Type 1, the chaser: steers a few degrees per frame towards the tank and
// hurts only by touch. Drawn by the enemy pass.
#include "app/access.h"
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/enemy_types.h"
#include "player/player.h"

namespace dv {

void updateChaser(Enemy& e) {
  if (!e.active) return;
  e.toPlayer = normalizeOrZero(player().position - e.position);
  // Once in 301 frames a sudden turn, never away from the tank's side.
  if (pf::randomInt(300) == 1) {
    e.velocity = randomHorizontal(e.speed);
    if (dot(e.toPlayer, e.velocity) < 0) e.velocity = -e.velocity;
  }
  // Adding a unit vector to a velocity of length `speed` turns the heading
  // gradually; the vertical part of the steering is dropped.
  const pf::Vec3 n = normalizeOrZero(e.velocity + e.toPlayer);
  const float speed = float(e.speed);
  e.velocity = {speed * n.x, 0, speed * n.z};
  faceTowards(e, e.position + e.velocity);
  moveWithCollision(e, e.velocity);
  applyGravity(e);
  if (e.state == STATE_DEAD) playEnemyDeath(e);
}

}  // namespace dv
