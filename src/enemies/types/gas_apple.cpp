// Type 2, the gas apple: wanders until stirred, plays its alert animation,
// then chases the tank on a fuse and bursts into gas. Any death leaves an
// 18-frame gas cloud. `hp` is hit points, then the fuse, then the cloud's
// countdown (0 down to -18).
#include "enemies/enemy_alerts.h"
#include "enemies/enemy_movement.h"
#include "enemies/types/enemy_types.h"
#include "enemies/types/pursuit.h"
#include "game/access.h"
#include "game/game.h"
#include "items/item_pool.h"
#include "player/damage.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr float BURST_WITHIN = 450.0f;  // the chase ends this close to the tank
constexpr float GAS_REACH = 500.0f;
constexpr int GAS_DAMAGE = 50;
constexpr int32_t CLOUD_FRAMES = 18;
constexpr int32_t ANIM_STEP = 30;

// The burst hurts only the tank and scores nothing.
void burstAt(pf::Vec3 p) {
  const Player& tank = player();
  if (distance(p, tank.position) < GAS_REACH && tank.invulnerableTimer == 0) applyDamage(player(), GAS_DAMAGE);
}

void chase(Enemy& e, float distanceBeforeMove) {
  pursueTank(e);
  e.hp -= 1;  // the fuse
  if (e.hp <= 0 || distanceBeforeMove < BURST_WITHIN) {
    burstAt(e.position);
    e.state = STATE_DEAD;
    e.hp = 0;
  }
}

void cloudCountdown(Enemy& e) {
  if (e.hp == -1) {
    pf::playSound(game().quietDeathSound, pf::PlayMode::Once, true);
    dropEnemyLoot(e);
  }
  e.hp -= 1;
  if (e.hp <= -CLOUD_FRAMES) e.active = false;
}

// Once per drawn frame. The alert animation plays once and hands over to the
// chase; the others loop.
void stepAnimation(Enemy& e) {
  e.animClock += ANIM_STEP;
  if (e.animLength > 0)
    pf::setAnimationTime(e.model, e.animAttachment, float((e.animClock * 30) % e.animLength) / 1000.0f);
  if (e.animClock * 1000 / 30 > e.animLength) {
    if (e.state == STATE_ALERTED) {
      setState(e, STATE_ATTACK);
    } else {
      e.animClock = 0;
    }
  }
}

}  // namespace

void updateGasApple(Enemy& e) {
  const float d = distance(player().position, e.position);  // before anything moves
  if (!e.active) return;
  switch (e.state) {
    case STATE_IDLE:
      // Never normalised: an idle apple drifts ever faster.
      e.velocity += randomHorizontal(1);
      faceTowards(e, e.position + e.velocity);
      moveWithCollision(e, e.velocity);
      break;
    case STATE_ALERTED: faceTowards(e, player().position); break;
    case STATE_ATTACK: chase(e, d); break;
    case STATE_DEAD: cloudCountdown(e); break;
    default: break;
  }
  applyGravity(e);
}

void drawGasApple(Enemy& e) {
  if (!e.active) return;
  if (e.state == STATE_DEAD) {
    const int32_t frame = -e.hp;
    if (frame < 0 || frame >= CLOUD_FRAMES) return;
    const int32_t cloud = e.gasModels[size_t(frame)];
    pf::setModelPosition(cloud, e.position);
    pf::drawModel(cloud);
    return;
  }
  pf::setModelPosition(e.model, {e.position.x, e.position.y - float(e.height), e.position.z});
  stepAnimation(e);
  pf::drawModel(e.model);
}

}  // namespace dv
