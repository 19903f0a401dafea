// Type 1, the chaser: steers a few degrees per frame towards the tank and
// hurts only by touch. Drawn by the enemy pass.
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/enemy_types.h"
#include "enemies/types/pursuit.h"

namespace dv {

void updateChaser(Enemy& e) {
  if (!e.active) return;
  pursueTank(e);
  applyGravity(e);
  if (e.state == STATE_DEAD) playEnemyDeath(e);
}

}  // namespace dv
