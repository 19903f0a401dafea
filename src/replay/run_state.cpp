/*
 * Copies the state that carries from one game of a run to the next into a RunState, and puts it
 * back. captureRunState reads the player, the random source, the enemy pool size, and the weapon
 * counters and latches. It lists only exploding bombs and only hit-tested models whose placement
 * differs from start-up. restoreRunState first resets every bomb and every hit-tested model to
 * that start-up form, then applies the listed entries, so anything unlisted ends as it was at
 * start-up. lastPlayFrameDraws travels with the state as tracedDraws.
 */
#include "replay/run_state.h"

#include "enemies/enemy_pool.h"
#include "enemies/types/enemy_types.h"
#include "game/access.h"
#include "game/world.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/player.h"
#include "player/shots.h"
#include "weapons/missiles.h"

namespace dv {

namespace {

// Random draws counted at the last notePlayFrame call; captured as tracedDraws and set back by
// restoreRunState.
uint64_t lastPlayFrameDraws = 0;

// As a model stands after its load and collision setup at start-up.
pf::ModelPlacement startupPlacement() {
  pf::ModelPlacement p;
  p.collisionReady = true;
  return p;
}

}  // namespace

HitTestedModels hitTestedModels(const Enemy& e) {
  switch (e.type) {
    case 1: return {{e.variantModelG, e.variantModelB, e.variantModelR}, 3};
    case 3: return {{e.closedModel, e.openModel, -1}, 2};
    case 5:
    case 6: return {{e.model, -1, -1}, 1};
    default: return {};
  }
}

void notePlayFrame() { lastPlayFrameDraws = pf::randomState().draws; }

RunState captureRunState() {
  const Player& p = player();
  RunState s;
  s.mouseSensitivity = p.mouseSensitivity;
  s.viewMode = p.viewMode;
  s.random = pf::randomState();
  s.enemyPoolSize = uint32_t(world().enemies.size());
  s.mineBurstCounter = mineBurstCounter();
  s.missileExplosionCounter = missileExplosionCounter();
  s.viewLatch = viewLatchSet();
  s.bombLatch = bombLatch;
  s.fireCooldown = fireCooldown;
  s.shootSoundTimer = shootSoundTimer;
  s.onGround = p.groundHit.hit != 0;
  for (size_t i = 0; i < p.bombs.size(); ++i) {
    const PlayerBomb& b = p.bombs[i];
    // The bomb's index in p.bombs is stored, narrowed to uint8_t, so restore can put the cloud
    // back on the same bomb.
    if (b.exploding) s.clouds.push_back({uint8_t(i), uint8_t(b.cloudFrame), b.position});
  }
  const std::vector<Enemy>& pool = world().enemies;
  for (size_t i = 0; i < pool.size(); ++i) {
    const HitTestedModels models = hitTestedModels(pool[i]);
    for (size_t k = 0; k < models.size(); ++k) {
      if (models[k] < 0) continue;  // failed to load: nothing to place
      const pf::ModelPlacement placement = pf::modelPlacement(models[k], 0);
      // A model still at its start-up placement is left out, because restore resets every model to
      // start-up before applying this list.
      if (!(placement == startupPlacement())) s.models.push_back({uint16_t(i), uint8_t(k), placement});
    }
  }
  s.presents = uint64_t(pf::presentCount());
  s.tracedDraws = lastPlayFrameDraws;
  return s;
}

void restoreRunState(const RunState& s) {
  Player& p = player();
  p.mouseSensitivity = s.mouseSensitivity;
  p.viewMode = s.viewMode;
  pf::setRandomState(s.random);
  std::vector<Enemy>& pool = world().enemies;
  // Records past the start-up pool are only ever the bonus mode's oranges.
  if (pool.size() > s.enemyPoolSize) pool.resize(s.enemyPoolSize);
  // Grows until the recorded size is reached or growVeltoPool returns false, so the pool can end
  // smaller than recorded.
  while (pool.size() < s.enemyPoolSize && growVeltoPool(world())) {
  }
  setMineBurstCounter(s.mineBurstCounter);
  setMissileExplosionCounter(s.missileExplosionCounter);
  setViewLatch(s.viewLatch);
  bombLatch = s.bombLatch;
  fireCooldown = s.fireCooldown;
  shootSoundTimer = s.shootSoundTimer;
  p.groundHit.hit = s.onGround ? 1 : 0;
  // Cleared first so that a cloud of the current run that the restored state lacks does not
  // survive.
  for (PlayerBomb& b : p.bombs) {
    b.exploding = false;
    b.cloudFrame = 0;
  }
  for (const RunState::Cloud& c : s.clouds) {
    if (c.bomb >= p.bombs.size()) continue;
    PlayerBomb& b = p.bombs[c.bomb];
    b.exploding = true;
    b.cloudFrame = c.frame;
    b.position = c.position;
  }
  for (const Enemy& e : pool)
    for (int32_t model : hitTestedModels(e)) pf::setModelPlacement(model, 0, startupPlacement());
  for (const RunState::Model& m : s.models) {
    // Entries past the pool, or past that record's model count, are skipped instead of indexed.
    if (m.record >= pool.size()) continue;
    const HitTestedModels models = hitTestedModels(pool[m.record]);
    if (m.shape < models.size()) pf::setModelPlacement(models[m.shape], 0, m.placement);
  }
  lastPlayFrameDraws = s.tracedDraws;
}

}  // namespace dv
