// Type 6, the mine-layer beetle: roams until alerted, then holds about 3000
// units off the tank, facing it, and throws needle mines in bursts. Its
// mines lie and hurt after its death too.
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/attacker_steering.h"
#include "enemies/types/enemy_types.h"
#include "enemies/types/lowered_body.h"
#include "game/access.h"
#include "game/game.h"
#include "items/item_pool.h"
#include "player/player.h"
#include "weapons/needle_mines.h"

namespace dv {

namespace {

constexpr int32_t THROW_AT = 180;
constexpr int32_t NEXT_IN_BURST = 170;  // the next mine of a burst 10 frames on

// One count for every mine-layer and every game of the run.
int32_t burstCounter = 0;

void throwMine(Enemy& e) {
  burstCounter += 1;
  e.attackTimer = NEXT_IN_BURST;
  // ">=": a count left over from a Hard game must still end a shorter burst.
  const int32_t burstLength = game().mode == MODE_HARD ? 5 : 3;
  if (burstCounter >= burstLength) {
    e.attackTimer = 0;
    burstCounter = 0;
  }
  for (int i = int(e.needles.size()) - 1; i >= 0; --i) {
    NeedleMine& m = e.needles[size_t(i)];
    if (m.active) continue;
    launchNeedleMine(m, e.position);
    playPositional(e, e.weaponSound, 0);
    return;
  }
}

void attack(Enemy& e) {
  switch (steerAtStandOff(e)) {
    case StandOff::CloseIn: faceTowards(e, e.position + e.velocity); break;
    case StandOff::Hold: faceTowards(e, player().position); break;
    case StandOff::BackAway: faceTowards(e, e.position - e.velocity); break;
  }
  e.velocity.y = 0;
  moveWithCollision(e, e.velocity);
  e.attackTimer += 1;
  if (e.attackTimer == THROW_AT) throwMine(e);
}

void die(Enemy& e) {
  dropEnemyLoot(e);
  pf::playSound(game().quietDeathSound, pf::PlayMode::Once, true);
  e.active = false;
}

}  // namespace

int32_t mineBurstCounter() { return burstCounter; }
void setMineBurstCounter(int32_t count) { burstCounter = count; }

void updateMineLayer(Enemy& e) {
  if (e.active) {
    switch (e.state) {
      case STATE_IDLE: roam(e); break;
      case STATE_ALERTED: e.state = STATE_ATTACK; break;
      case STATE_ATTACK: attack(e); break;
      case STATE_DEAD: die(e); break;
      default: break;
    }
    applyGravity(e);
  }
  for (int i = int(e.needles.size()) - 1; i >= 0; --i) updateNeedleMine(e.needles[size_t(i)]);
}

void drawMineLayer(Enemy& e) {
  drawLoweredBody(e);
  for (int i = int(e.needles.size()) - 1; i >= 0; --i) drawNeedleMine(e.needles[size_t(i)]);
}

}  // namespace dv
