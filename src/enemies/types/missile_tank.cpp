// Type 3, the missile tank: roams until alerted, then opens its hatch, keeps
// about 2000 units from the tank and fires a volley of homing missiles every
// 241 frames. Its missiles fly on after its death.
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/attacker_steering.h"
#include "enemies/types/enemy_types.h"
#include "enemies/types/lowered_body.h"
#include "game/access.h"
#include "game/game.h"
#include "player/player.h"
#include "weapons/missiles.h"

namespace dv {

namespace {

// The hold band is 1900 to 2100 inclusive; beyond it the tank approaches, below it backs off.
constexpr float APPROACH_BEYOND = 2100.0f;
constexpr float BACK_OFF_BELOW = 1900.0f;
constexpr int32_t VOLLEY_AFTER = 240;
constexpr int LAUNCH_SOUND_BIAS = -200;

// Only when r points against the current velocity does the velocity change, to -r: a random
// full-speed heading on the same side as the old one.
void fireVolley(Enemy& e) {
  const pf::Vec3 r = randomHorizontal(e.speed);
  if (dot(e.velocity, r) < 0) e.velocity = -r;
  e.attackTimer = 0;
  const int limit = game().mode == MODE_HARD ? 10 : 6;
  int launched = 0;
  // Scans from the last missile down, skipping ones in flight; fewer than the limit launch when
  // too few are idle.
  for (int i = int(e.missiles.size()) - 1; i >= 0 && launched < limit; --i) {
    Missile& m = e.missiles[size_t(i)];
    if (m.active) continue;
    // About 200 behind the tank, scattered by 30.
    const pf::Vec3 start = e.position + randomHorizontal(30) - e.velocity * 10.0f;
    launchMissile(m, start, player().position);
    playPositional(e, e.weaponSound, LAUNCH_SOUND_BIAS);
    launched += 1;
  }
}

void attack(Enemy& e) {
  const pf::Vec3 tank = player().position;
  const float d = distance(tank, e.position);
  const pf::Vec3 dir = normalizeOrZero(tank - e.position);
  pf::Vec3 v;
  if (d > APPROACH_BEYOND) {
    v = e.velocity + dir * float(e.speed / 4);
  } else if (d >= BACK_OFF_BELOW) {
    // The perpendicular of dir in the ground plane, so the hold band circles the player.
    const pf::Vec3 side = normalizeOrZero({dir.z, 0, -dir.x});
    v = e.velocity + side * float(e.speed / 4);
  } else {
    v = e.velocity - dir * float(e.speed / 5);
  }
  // Every band ends renormalised to full speed, so unlike steerAtStandOff this tank never slows;
  // with speed 12 the nudges are 12/4 = 3 and 12/5 = 2.
  e.velocity = normalizeOrZero(v) * float(e.speed);
  faceTowards(e, e.position + e.velocity);
  e.velocity.y = 0;
  moveWithCollision(e, e.velocity);
  // The old value is compared, so a volley fires when the timer reads 240 on entry, the 241st
  // attack frame after a reset.
  const int32_t t = e.attackTimer;
  e.attackTimer = t + 1;
  if (t >= VOLLEY_AFTER) fireVolley(e);
  // Faced again because fireVolley may have swapped the velocity.
  faceTowards(e, e.position + e.velocity);
}

}  // namespace

void updateMissileTank(Enemy& e) {
  if (e.active) {
    switch (e.state) {
      case STATE_IDLE: roam(e); break;
      case STATE_ALERTED:
        // The hatch opens; nothing else this frame.
        e.model = e.openModel;
        e.state = STATE_ATTACK;
        break;
      case STATE_ATTACK: attack(e); break;
      case STATE_DEAD: playEnemyDeath(e); break;
      default: break;
    }
    applyGravity(e);
  }
  for (int i = int(e.missiles.size()) - 1; i >= 0; --i)
    if (e.missiles[size_t(i)].active) updateMissile(e.missiles[size_t(i)]);
}

void drawMissileTank(Enemy& e) {
  drawLoweredBody(e);
  for (int i = int(e.missiles.size()) - 1; i >= 0; --i) drawMissile(e.missiles[size_t(i)]);
}

}  // namespace dv
