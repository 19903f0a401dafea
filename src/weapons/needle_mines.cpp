/*
 * Needle mines split their work across both halves of a frame. updateNeedleMine flies a mine on
 * its lob until it meets the stage, then arms it once the tank comes within NEEDLE_REACH.
 * drawNeedleMine counts down a lying mine's life, grows its needles and applies the damage. Both
 * must run every frame, because the trigger is set only in the update and the damage only in the
 * draw.
 */
#include "weapons/needle_mines.h"

#include "game/access.h"
#include "game/game.h"
#include "game/vectors.h"
#include "platform/platform.h"
#include "player/damage.h"
#include "player/player.h"
#include "weapons/lob.h"
#include "weapons/weapon_prototypes.h"

namespace dv {

namespace {

constexpr float AIM_BELOW_TANK = 90.0f;
constexpr int NEEDLE_DAMAGE = 20;
constexpr int32_t GROWTH_FRAMES = 4;

bool tankInReach(const NeedleMine& m) { return distance(m.position, player().position) < NEEDLE_REACH; }

}  // namespace

void launchNeedleMine(NeedleMine& m, pf::Vec3 start) {
  const int reach = 1000 + pf::randomInt(1000);
  const pf::Vec3 o = randomHorizontal(reach);
  const pf::Vec3 tank = player().position;
  const pf::Vec3 aim{tank.x + o.x, tank.y - AIM_BELOW_TANK, tank.z + o.z};
  m.landed = false;
  m.triggered = false;
  m.needleGrowth = 0;
  m.position = start;
  m.active = true;
  m.lifeTimer = NEEDLE_MINE_LIFE;
  m.velocity = lobVelocity(m.position, aim, NEEDLE_MINE_SPEED);
}

void updateNeedleMine(NeedleMine& m) {
  if (!m.active) return;
  if (!m.landed) {
    const pf::CollisionHit hit = pf::segmentTest(game().stageModel, 0, m.position, m.position + m.velocity);
    if (hit.hit) m.landed = true;
    // The flying life and the lying life share one countdown: the update decrements it in flight,
    // the draw after landing.
    m.lifeTimer -= 1;
    if (m.lifeTimer == 0) m.active = false;
    // The landing frame still moves the mine: it rests where this step ends.
    m.position += m.velocity;
    m.velocity.y -= LOB_GRAVITY;
  } else if (!m.triggered && tankInReach(m)) {
    pf::playSound(needleTriggerSound, pf::PlayMode::Once, true);
    m.triggered = true;
  }
}

void drawNeedleMine(NeedleMine& m) {
  if (!m.active) return;
  pf::setModelPosition(m.mineModel, m.position);
  pf::drawModel(m.mineModel);
  pf::setModelPosition(m.needleModel, m.position);
  if (m.landed) {
    m.lifeTimer -= 1;
    if (m.triggered) {
      // Growth climbs from 0 to GROWTH_FRAMES over four triggered draws; from the fifth on, every
      // draw with the tank in reach deals NEEDLE_DAMAGE.
      if (m.needleGrowth >= GROWTH_FRAMES) {
        if (tankInReach(m)) applyDamage(player(), NEEDLE_DAMAGE);
      } else {
        m.needleGrowth += 1;
      }
    }
    if (m.lifeTimer == 0) {
      m.needleGrowth = 0;
      m.active = false;
      m.landed = false;
    }
  }
  // Scale runs from 0.9 at growth 0 to about 1.14 at growth 4 (4/17 + 0.9).
  const float s = float(m.needleGrowth) / 17.0f + 0.9f;
  pf::setModelScale(m.needleModel, {s, s, s});
  pf::drawModel(m.needleModel);
}

}  // namespace dv
