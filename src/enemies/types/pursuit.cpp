#include "enemies/types/pursuit.h"

#include "enemies/enemy_movement.h"
#include "game/access.h"
#include "player/player.h"

namespace dv {

void pursueTank(Enemy& e) {
  e.toPlayer = normalizeOrZero(player().position - e.position);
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
}

}  // namespace dv
