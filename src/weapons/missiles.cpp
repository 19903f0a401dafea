/*
 * Homing missiles. launchMissile places a record 100 above its start and picks a target offset
 * from the aim. updateMissile steers it, moves it and detonates it on stage contact, on arriving
 * within ARRIVAL_REACH of the target, or when its life runs out. drawMissile shows the missile
 * with its target marker or, after detonation, the explosion. Every explosion uses one lazily
 * loaded model and one file-level counter, which replays read and set and forgetMissileExplosion
 * resets.
 */
#include "weapons/missiles.h"

#include "game/access.h"
#include "game/game.h"
#include "game/vectors.h"
#include "platform/platform.h"
#include "player/damage.h"
#include "player/player.h"
#include "weapons/weapon_prototypes.h"

namespace dv {

namespace {

// lifeTimer starts at MISSILE_LIFE (600) and steer runs before the decrement, so the climb lasts
// the 24 frames with lifeTimer 600 down to 577, rising 45 each, about 1080 in all.
constexpr int32_t CLIMB_UNTIL = 577;  // lifeTimer values >= this climb
const pf::Vec3 CLIMB_VELOCITY{1, 45, 1};
constexpr float HOMING_PULL = 10.0f;
constexpr float ARRIVAL_REACH = 50.0f;
constexpr int BLAST_DAMAGE = 5;
constexpr int32_t EXPLOSION_COUNTS = MISSILE_EXPLOSION_COUNTS;

int32_t explosionModel = -1;
bool explosionLoaded = false;
int32_t explosionCounter = 0;

void playDetonation() { pf::playSound(missileExplosionSound, pf::PlayMode::Once, true); }

// The blast is measured around the target point, not where the missile is.
void strike(Missile& m) {
  const Player& tank = player();
  if (distance(m.target, tank.position) < float(tank.bodyRadius + 50) && tank.invulnerableTimer == 0)
    applyDamage(player(), BLAST_DAMAGE);
  m.active = false;
  playDetonation();
  m.exploding = true;
}

void steer(Missile& m) {
  if (m.lifeTimer >= CLIMB_UNTIL) {
    m.velocity = CLIMB_VELOCITY;
    return;
  }
  const pf::Vec3 d = m.target - m.position;
  // Sitting exactly on the target leaves no direction to home along, so a random velocity of
  // length 30 replaces the old one.
  if (d.x == 0 && d.y == 0 && d.z == 0) {
    m.velocity = randomVector(30);
  } else {
    // Each homing frame adds a pull of 10 toward the target plus a random nudge of length 1 to the
    // existing velocity, so the turn is gradual; the clamp below caps the result at
    // MISSILE_MAX_SPEED.
    m.velocity += pf::normalize(d) * HOMING_PULL;
    m.velocity += randomVector(1);
  }
  if (pf::length(m.velocity) >= MISSILE_MAX_SPEED) m.velocity = pf::normalize(m.velocity) * MISSILE_MAX_SPEED;
}

// Two invisible counts, then scale 3/45 and 6/45; every missile exploding at
// the time advances the same counter.
void drawExplosion(Missile& m) {
  if (!explosionLoaded) {
    explosionModel = pf::loadModel("model/Explode.mqo");
    explosionLoaded = true;
  }
  if (explosionCounter == 0) pf::setModelScale(explosionModel, {0, 0, 0});
  explosionCounter += 1;
  if (explosionCounter % 3 == 0) {
    const float s = float(explosionCounter) / 45.0f;
    pf::setModelScale(explosionModel, {s, s, s});
  }
  pf::setModelPosition(explosionModel, m.position);
  pf::drawModel(explosionModel);
  // When several missiles explode at once, each draw advances the shared count, so the missile
  // drawn when it reaches EXPLOSION_COUNTS is the one that stops, and the others go on from 0.
  if (explosionCounter == EXPLOSION_COUNTS) {
    explosionCounter = 0;
    m.exploding = false;
  }
}

}  // namespace

pf::Vec3 randomVector(int n) {
  for (int tries = 0; tries < LATTICE_TRIES; ++tries) {
    float c[3];
    for (float& component : c) {
      const bool positive = pf::randomInt(1) == 1;
      const float magnitude = float(pf::randomInt(n));
      component = positive ? magnitude : -magnitude;
    }
    const pf::Vec3 v{c[0], c[1], c[2]};
    // A nonzero lattice point is scaled to length n, e.g. (1, 0, 1) with n 30 gives about (21.2,
    // 0, 21.2).
    if (v.x != 0 || v.y != 0 || v.z != 0) return pf::normalize(v) * float(n);
  }
  return pf::Vec3{float(n), 0, 0};
}

void launchMissile(Missile& m, pf::Vec3 start, pf::Vec3 aim) {
  m.active = true;
  m.lifeTimer = MISSILE_LIFE;
  m.position = start + pf::Vec3{0, 100, 0};
  const int reach = 1000 + pf::randomInt(2500);
  const pf::Vec3 o = randomHorizontal(reach);
  m.target = {aim.x + o.x, aim.y - 75.0f, aim.z + o.z};
  pf::setModelPosition(m.markerModel, m.target);
}

void updateMissile(Missile& m) {
  steer(m);
  const pf::CollisionHit ground = pf::segmentTest(game().stageModel, 0, m.position, m.position + m.velocity);
  if (ground.hit) strike(m);
  m.position += m.velocity;
  m.lifeTimer -= 1;
  if (distance(m.target, m.position) < ARRIVAL_REACH) strike(m);
  if (m.lifeTimer <= 0) {
    m.active = false;
    m.exploding = true;
    playDetonation();
  }
}

void drawMissile(Missile& m) {
  if (m.active) {
    pf::setModelPosition(m.markerModel, m.target);
    pf::setModelPosition(m.model, m.position);
    const pf::Vec3 f = pf::normalizeOr(m.velocity, {0, 1, 0});
    const pf::Vec3 side{-f.z, 0, f.x};
    pf::setModelAxes(m.model, -f, pf::cross(side, f), 0.0f);
    // The marker tumbles with the missile's coordinates.
    pf::setModelRotation(m.markerModel, m.position);
    pf::drawModel(m.model);
    pf::drawModel(m.markerModel);
  } else if (m.exploding) {
    drawExplosion(m);
  }
}

int32_t missileExplosionCounter() { return explosionCounter; }
void setMissileExplosionCounter(int32_t count) { explosionCounter = count; }

void forgetMissileExplosion() {
  explosionLoaded = false;
  explosionModel = -1;
  explosionCounter = 0;
}

}  // namespace dv
