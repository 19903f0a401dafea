// The order of one frame of the tank. The enemy pass and the body contact run
// before it; the draw passes after it.
#include "player/aiming.h"
#include "player/driving.h"
#include "player/player.h"
#include "player/weapon_inputs.h"

namespace dv {

void Player::update() {
  updateAim(*this);
  updateDriving(*this);
  updateCamera(*this);
  if (invulnerableTimer != 0) invulnerableTimer -= 1;

  // Points won by this frame's shots and bombs are taken back while the
  // score lock runs; points from elsewhere were credited before this.
  scoreSnapshot = score;
  for (size_t i = shots.size(); i-- > 0;) {
    if (shots[i].active) updateShotFlight(shots[i]);
  }
  for (size_t i = bombs.size(); i-- > 0;) {
    if (bombs[i].flying) updateBombFlight(bombs[i]);
  }
  if (scoreLockFrames > 0) {
    score = scoreSnapshot;
    scoreLockFrames -= 1;
  }
}

}  // namespace dv
