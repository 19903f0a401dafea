#include "enemies/types/lowered_body.h"

namespace dv {

void drawLoweredBody(Enemy& e) {
  if (!e.active) return;
  pf::setModelPosition(e.model, {e.position.x, e.position.y - float(e.height), e.position.z});
  // So that the weapons of the next frame test the model where it was drawn.
  if (e.modelHitTest) pf::refreshCollision(e.model, 0);
  pf::drawModel(e.model);
}

}  // namespace dv
