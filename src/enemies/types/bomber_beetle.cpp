// Type 5, the bomber beetle: roams until alerted, then holds about 3000
// units off the tank and lobs a bomb at it every 91 frames. Its bombs land
// and burst after its death too.
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/attacker_steering.h"
#include "enemies/types/enemy_types.h"
#include "enemies/types/lowered_body.h"
#include "game/access.h"
#include "player/player.h"
#include "weapons/lobbed_bombs.h"

namespace dv {

namespace {

constexpr int32_t THROW_AFTER = 90;

void throwBomb(Enemy& e) {
  e.attackTimer = 0;
  for (int i = int(e.bombs.size()) - 1; i >= 0; --i) {
    Bomb& b = e.bombs[size_t(i)];
    if (b.active) continue;
    launchBomb(b, e.position);
    playPositional(e, e.weaponSound, 0);
    return;
  }
}

void attack(Enemy& e) {
  switch (steerAtStandOff(e)) {
    case StandOff::CloseIn: faceTowards(e, e.position + e.velocity); break;
    case StandOff::Hold: break;  // coasting without turning
    case StandOff::BackAway: faceTowards(e, e.position - e.velocity); break;
  }
  e.velocity.y = 0;
  moveWithCollision(e, e.velocity);
  const int32_t t = e.attackTimer;
  e.attackTimer = t + 1;
  if (t >= THROW_AFTER) throwBomb(e);
}

}  // namespace

void updateBomberBeetle(Enemy& e) {
  if (e.active) {
    switch (e.state) {
      case STATE_IDLE: roam(e); break;
      case STATE_ALERTED: e.state = STATE_ATTACK; break;
      case STATE_ATTACK: attack(e); break;
      case STATE_DEAD: playEnemyDeath(e); break;
      default: break;
    }
    applyGravity(e);
  }
  for (int i = int(e.bombs.size()) - 1; i >= 0; --i) {
    Bomb& b = e.bombs[size_t(i)];
    if (!b.active || b.bursting) continue;
    updateBomb(b);
    orientBomb(b);
  }
}

void drawBomberBeetle(Enemy& e) {
  drawLoweredBody(e);
  for (int i = int(e.bombs.size()) - 1; i >= 0; --i) drawBomb(e.bombs[size_t(i)]);
}

}  // namespace dv
