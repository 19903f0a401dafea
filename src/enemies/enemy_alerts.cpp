/*
 * Applies an enemy's reactions to the tank's nearness and to the player's shots and blasts, then
 * plays its death and its distance-scaled sounds. A hit lowers hp, wakes the enemy through
 * alertByHit, kills it through kill with the score credited, and then raises the neighbours' alarm
 * through alertNeighbours. alertByHit calls setState only for animated models; the proximity and
 * neighbour alarms always call it.
 */
#include "enemies/enemy_alerts.h"

#include "enemies/enemy_movement.h"
#include "game/access.h"
#include "game/game.h"
#include "items/item_pool.h"
#include "player/player.h"

namespace dv {

namespace {

// Added to each neighbour's alertRadius: a neighbour of radius 500 hears a hit up to 1500 units
// away.
constexpr float HIT_ALARM_EXTRA = 1000.0f;
constexpr float POSITIONAL_RANGE = 5000.0f;

// A hit wakes an idle enemy; only animated models change their animation.
void alertByHit(Enemy& e) {
  if (e.state != STATE_IDLE) return;
  if (e.animated) {
    setState(e, STATE_ALERTED);
  } else {
    e.state = STATE_ALERTED;
  }
}

void kill(Enemy& e, int32_t* scoreTarget) {
  e.state = STATE_DEAD;
  e.hp = 0;
  if (scoreTarget != nullptr) *scoreTarget += e.scoreValue;
}

}  // namespace

void setState(Enemy& e, int32_t s) {
  // Checked first, so a dead record keeps state 4 and its animation whatever alert reaches it.
  if (e.state == STATE_DEAD) return;
  pf::detachAnimation(e.model, e.animAttachment);
  e.animAttachment = pf::attachAnimation(e.model, s);
  e.animIndex = s;
  e.animLength = int32_t(pf::animationTotalTime(e.model, e.animAttachment) * 1000.0f);
  e.animClock = 0;
  e.state = s;
}

void proximityAlert(World& world) {
  const pf::Vec3 tank = player().position;
  for (int i = int(world.enemies.size()) - 1; i >= 0; --i) {
    Enemy& e = world.enemies[size_t(i)];
    if (!e.active || e.state != STATE_IDLE) continue;
    if (float(e.alertRadius) > distance(tank, e.position)) {
      setState(e, STATE_ALERTED);
      // The gas apple still gets the alerted animation from setState, then is set dead directly.
      if (e.type == 2) {
        e.hp = 0;
        e.state = STATE_DEAD;
      }
    }
  }
}

void alertNeighbours(World& world, int k, float extra) {
  const pf::Vec3 origin = world.enemies[size_t(k)].position;
  for (int i = int(world.enemies.size()) - 1; i >= 0; --i) {
    Enemy& e = world.enemies[size_t(i)];
    if (!e.active || e.state != STATE_IDLE) continue;
    if (float(e.alertRadius) + extra > distance(origin, e.position)) setState(e, STATE_ALERTED);
  }
}

void applyShotHit(World& world, int k, int32_t* scoreTarget) {
  Enemy& e = world.enemies[size_t(k)];
  e.hp -= 1;
  pf::playSound(hitSound, pf::PlayMode::Once, true);
  // Woken before the death check, so a killed enemy still raises the alarm below; by then it is no
  // longer idle, and the neighbour pass skips it.
  alertByHit(e);
  if (e.hp < 1) kill(e, scoreTarget);
  alertNeighbours(world, k, HIT_ALARM_EXTRA);
}

void applyBlastHit(World& world, int k, bool centreReached, int32_t* scoreTarget) {
  Enemy& e = world.enemies[size_t(k)];
  e.hp -= 10;
  alertByHit(e);
  // An apple of 120 hp hit only at its surface survives 11 blasts and dies on the 12th.
  if (e.hp <= 0 || (centreReached && e.type == 2)) kill(e, scoreTarget);
  alertNeighbours(world, k, HIT_ALARM_EXTRA);
}

void playEnemyDeath(Enemy& e) {
  pf::playSound(game().quietDeathSound, pf::PlayMode::Once, true);
  dropEnemyLoot(e);
  e.active = false;
}

int32_t positionalVolume(float d, int32_t bias) {
  if (d > POSITIONAL_RANGE) return -1;
  // At d = 1000 and bias 0: (255 - 50) * 0.5 = 102.5, truncated to 102. At d = 5000 it gives 2,
  // raised to the floor of 10.
  int32_t volume = int32_t((255.0f - d / 20.0f) * 0.5f + float(bias));
  if (volume > 255) volume = 255;
  if (volume < 10) volume = 10;
  return volume;
}

void playPositional(const Enemy& e, int32_t sound, int32_t bias) {
  const int32_t volume = positionalVolume(distance(e.position, player().position), bias);
  if (volume < 0) return;
  pf::setSoundVolume(sound, volume);
  pf::playSound(sound, pf::PlayMode::Once, true);
}

}  // namespace dv
