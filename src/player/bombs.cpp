// The tank's bombs: thrown straight along the aim at 50 units per frame, no
// gravity, set off by the stage or by coming near an enemy.
#include "player/bombs.h"

#include <cmath>

#include "enemies/enemy_alerts.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "player/weapon_inputs.h"

namespace dv {

bool bombLatch = false;

namespace {

constexpr float THROW_DROP = 30.0f;   // the bomb leaves below the tank's centre
constexpr float NOTHING_NEAR = 99999.0f;

bool bombHeld() { return (pf::mouseButtons() & pf::MOUSE_RIGHT) != 0 || pf::keyHeld(pf::KEY_X); }

// The one forward search of the game: the free record with the lowest index.
PlayerBomb* freeBomb(Player& p) {
  for (int i = 0; i < BOMB_THROWABLE && i < int(p.bombs.size()); ++i) {
    PlayerBomb& b = p.bombs[size_t(i)];
    if (!b.flying && !b.exploding) return &b;
  }
  return nullptr;
}

void throwBomb(Player& p, PlayerBomb& b) {
  b.position = p.position - pf::Vec3{0, THROW_DROP, 0};
  b.flying = true;
  b.velocity = pf::normalizeOr(p.aimDir, pf::Vec3{1, 0, 0}) * b.throwSpeed;
  p.bombCharge -= BOMB_COST;
  pf::playSound(p.bombSound, pf::PlayMode::Once, true);
}

// The proximity fuse over the step from the bomb to `end`. Only an enemy
// that is the nearest seen so far in the pass can set it off.
void testFuse(PlayerBomb& b, pf::Vec3 end) {
  const World& w = world();
  float best = NOTHING_NEAR;
  for (int i = int(w.enemies.size()) - 1; i >= 0; --i) {
    const Enemy& enemy = w.enemies[size_t(i)];
    if (!enemy.active || enemy.state == STATE_DEAD) continue;
    if (enemy.modelHitTest) {
      const pf::CollisionHit hit = pf::segmentTest(enemy.model, 0, b.position, end);
      if (!hit.hit) continue;
      b.exploding = true;
      const float d = pf::distance(b.position, hit.position);
      if (d < best) {
        best = d;
        continue;
      }
    }
    const float s = pf::pointSegmentDistance(enemy.position, b.position, end);
    if (s < best) {
      best = s;
      if (s <= float(enemy.radius) + b.fuseMargin) b.exploding = true;
    }
  }
}

}  // namespace

void resetBombLatch() { bombLatch = false; }

void updateBombInput(Player& p) {
  if (!bombHeld()) {
    bombLatch = false;
    return;
  }
  if (bombLatch) return;
  // The press is used up whether or not a bomb leaves.
  bombLatch = true;
  if (p.bombCharge < BOMB_COST) return;
  if (PlayerBomb* b = freeBomb(p)) throwBomb(p, *b);
}

void updateFlight(PlayerBomb& b) {
  pf::Vec3 e = b.position + b.velocity;
  const pf::CollisionHit wall = pf::segmentTest(game().stageModel, pf::WHOLE_MODEL, b.position, e);
  if (wall.hit) {
    b.exploding = true;
    e = b.position + pf::normalizeOr(b.velocity, pf::Vec3{0, 0, 0}) * pf::distance(b.position, wall.position);
  }
  testFuse(b, e);
  // The blast is centred where the bomb was at the start of this step; the
  // cloud shows where the step ended.
  if (b.exploding) {
    blast(b);
    b.flying = false;
  }
  b.position = e;
}

void blast(PlayerBomb& b) {
  World& w = world();
  const float reach = float(b.blastRadius);
  for (int i = int(w.enemies.size()) - 1; i >= 0; --i) {
    const Enemy& enemy = w.enemies[size_t(i)];
    if (!enemy.active || enemy.state == STATE_DEAD) continue;
    if (std::fabs(enemy.position.x - b.position.x) > BOMB_X_CUTOFF + reach) continue;
    if (pf::distance(enemy.position, b.position) < reach) {
      applyBlastHit(w, i, true, b.scoreTarget);
      continue;
    }
    if (!enemy.modelHitTest) continue;
    const pf::Vec3 top = enemy.position + pf::Vec3{0, float(enemy.height), 0};
    const pf::CollisionHit hit = pf::segmentTest(enemy.model, 0, top, b.position);
    if (hit.hit && pf::distance(b.position, hit.position) < reach) applyBlastHit(w, i, false, b.scoreTarget);
  }
}

void updateBombFlight(PlayerBomb& bomb) { updateFlight(bomb); }

}  // namespace dv
