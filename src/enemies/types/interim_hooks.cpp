/*
 * Minimal update and draw hooks: the update only handles the shared death in state 4; the draw
 * only places and draws an active body.
 */
#include "enemies/types/interim_hooks.h"

#include "enemies/enemy_alerts.h"

namespace dv {

void updateWithCommonDeath(Enemy& e) {
  if (!e.active) return;
  if (e.state == STATE_DEAD) playEnemyDeath(e);
}

void drawLoweredModel(Enemy& e) {
  if (!e.active) return;
  pf::setModelPosition(e.model, {e.position.x, e.position.y - float(e.height), e.position.z});
  if (e.modelHitTest) pf::refreshCollision(e.model, 0);
  pf::drawModel(e.model);
}

}  // namespace dv
