// The tank's gun. Shots fly straight at 65 units per frame until the stage or
// an enemy stops them; they have no range limit.
#include "player/shots.h"

#include <cmath>

#include "enemies/enemy_alerts.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "player/weapon_inputs.h"

namespace dv {

int32_t fireCooldown = 0;
int32_t shootSoundTimer = 0;

namespace {

constexpr float MUZZLE_AHEAD = 50.0f;       // along the aim from the tank's centre
constexpr float THIRD_PERSON_DROP = 30.0f;  // the turret sits below the camera's line

bool fireHeld() { return (pf::mouseButtons() & pf::MOUSE_LEFT) != 0 || pf::keyHeld(pf::KEY_Z); }

// The free record with the highest index, or null when all 300 are in flight.
PlayerShot* freeShot(Player& p) {
  for (size_t i = p.shots.size(); i-- > 0;)
    if (!p.shots[i].active) return &p.shots[i];
  return nullptr;
}

void keepShootSound(Player& p) {
  if (shootSoundTimer > SHOOT_SOUND_RESTART) {
    pf::stopSound(p.shootSound);
    shootSoundTimer = 0;
  }
  if (!pf::soundPlaying(p.shootSound)) pf::playSound(p.shootSound, pf::PlayMode::Loop, true);
}

}  // namespace

void resetFireInput() {
  fireCooldown = 0;
  shootSoundTimer = 0;
}

void updateFireInput(Player& p) {
  if (!fireHeld()) {
    if (pf::soundPlaying(p.shootSound)) pf::stopSound(p.shootSound);
    fireCooldown = 0;
    shootSoundTimer = 0;
    return;
  }
  if (fireCooldown == 0) {
    if (PlayerShot* shot = freeShot(p)) {
      // aimDir is kept at unit length by the aim; the guard only keeps a
      // degenerate aim from putting NaNs into a shot.
      const pf::Vec3 muzzle = p.position + MUZZLE_AHEAD * p.aimDir;
      fire(*shot, p.viewMode, muzzle, pf::normalizeOr(p.aimDir, pf::Vec3{1, 0, 0}));
    }
  }
  fireCooldown += 1;
  shootSoundTimer += 1;
  // Rapid fire runs down only while the gun is held.
  if (p.rapidFireFrames > 0) p.rapidFireFrames -= 1;
  if (p.rapidFireFrames != 0 || fireCooldown == FIRE_INTERVAL) fireCooldown = 0;
  keepShootSound(p);
}

void fire(PlayerShot& shot, int32_t viewMode, pf::Vec3 muzzle, pf::Vec3 direction) {
  if (viewMode == 1) muzzle.y -= THIRD_PERSON_DROP;
  shot.position = muzzle;
  shot.direction = direction;
  shot.active = true;
  shot.velocity = shot.direction * shot.speed;
  // The one shared model is turned along this latest shot: its +X axis
  // along the horizontal flight. Every shot in flight is drawn that way.
  const pf::Vec3 e = shot.position + shot.velocity;
  const float dz = e.z - shot.position.z;
  const float dx = e.x - shot.position.x;
  const float a = (dz == 0.0f && dx == 0.0f) ? 0.0f : pf::playAtan2(dz, dx);
  pf::setModelRotation(shot.model, {0.0f, -a, 0.0f});
}

void updateFlight(PlayerShot& shot) {
  pf::Vec3 e = shot.position + shot.velocity;
  const pf::CollisionHit wall = pf::segmentTest(game().stageModel, pf::WHOLE_MODEL, shot.position, e);
  if (wall.hit) e = shot.position + shot.direction * pf::distance(shot.position, wall.position);
  hitEnemies(shot, e);
  shot.position = e;
  if (wall.hit && shot.active) shot.active = false;
}

// The target is chosen over the pool from the last record to the first:
// a sphere-tested enemy takes over when its sphere surface is nearer to the
// step than the best so far (at first the shot's hitRadius); a model-tested
// enemy whose model the step crosses takes over whatever the best, and sets
// the best to the distance to its model hit.
void hitEnemies(PlayerShot& shot, pf::Vec3 end) {
  World& w = world();
  float best = shot.hitRadius;
  int target = -1;
  for (int i = int(w.enemies.size()) - 1; i >= 0; --i) {
    const Enemy& enemy = w.enemies[size_t(i)];
    if (!enemy.active || enemy.state == STATE_DEAD) continue;
    if (std::fabs(enemy.position.x - shot.position.x) > SHOT_X_CUTOFF) continue;
    if (enemy.modelHitTest) {
      const pf::CollisionHit hit = pf::segmentTest(enemy.model, 0, shot.position, end);
      if (hit.hit) {
        best = pf::distance(shot.position, hit.position);
        target = i;
      }
      continue;
    }
    for (size_t s = enemy.hitSpheres.size(); s-- > 0;) {
      const HitSphere& sphere = enemy.hitSpheres[s];
      const float d = pf::pointSegmentDistance(sphere.center, shot.position, end) - float(sphere.radius);
      if (d < best) {
        best = d;
        target = i;
      }
    }
  }
  if (target < 0) return;
  applyShotHit(w, target, shot.scoreTarget);  // also plays hitSound
  shot.active = false;
}

void updateShotFlight(PlayerShot& shot) { updateFlight(shot); }

}  // namespace dv
