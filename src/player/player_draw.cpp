// Drawing the tank, its shots, its bomb shells and its gas clouds.
#include "player/damage.h"
#include "player/player.h"
#include "player/weapon_inputs.h"

namespace dv {

void Player::draw() {
  // The first-person camera sits inside the tank, which is therefore not drawn.
  if (viewMode == 1 && tankShownAt(invulnerableTimer)) {
    const pf::Vec3 origin{position.x, position.y - float(rideHeight), position.z};
    pf::setModelPosition(headModel, origin);
    pf::setModelPosition(bodyModel, origin);
    pf::drawModel(headModel);
    pf::drawModel(bodyModel);
  }
  // All shots share one model: move it to each shot in turn.
  for (size_t i = shots.size(); i-- > 0;) {
    if (!shots[i].active) continue;
    pf::setModelPosition(shots[i].model, shots[i].position);
    pf::drawModel(shots[i].model);
  }
  for (size_t i = bombs.size(); i-- > 0;) {
    PlayerBomb& bomb = bombs[i];
    if (bomb.exploding) drawExplosion(bomb);  // also advances the cloud
    if (bomb.flying) {
      pf::setModelPosition(bomb.shellModel, bomb.position);
      pf::drawModel(bomb.shellModel);
    }
  }
}

}  // namespace dv
