/*
 * Lobbed bombs aimed under the tank. launchBomb fills a record and takes its arc from lobVelocity.
 * updateBomb moves it one frame and turns a stage hit into a burst with sound and nearby damage.
 * orientBomb turns the model along the flight, and drawBomb shows either the shell or one burst
 * frame, using one lazily loaded model shared by every bomb.
 */
#include "weapons/lobbed_bombs.h"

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
constexpr float BURST_REACH = 300.0f;
constexpr int BURST_DAMAGE = 10;

// One burst model for every bomb; its scale is only set on some frames, so a
// burst may show the scale another burst left.
int32_t burstModel = -1;
bool burstLoaded = false;

}  // namespace

void launchBomb(Bomb& b, pf::Vec3 start) {
  const pf::Vec3 aim = player().position + pf::Vec3{0, -AIM_BELOW_TANK, 0};
  b.burstFrame = 0;
  b.position = start;
  b.lifeTimer = BOMB_LIFE;
  b.active = true;
  b.bursting = false;
  b.velocity = lobVelocity(b.position, aim, BOMB_SPEED);
}

void updateBomb(Bomb& b) {
  // The test covers exactly the segment this frame's move will cross, so a hit means the bomb
  // would reach the stage before the next update.
  const pf::CollisionHit hit = pf::segmentTest(game().stageModel, 0, b.position, b.position + b.velocity);
  if (hit.hit) {
    b.bursting = true;
    pf::playSound(bombBurstSound, pf::PlayMode::Once, true);
    // Measured from where the bomb was before this frame's move.
    if (distance(b.position, player().position) < BURST_REACH) applyDamage(player(), BURST_DAMAGE);
  }
  b.lifeTimer -= 1;
  if (b.lifeTimer == 0) b.active = false;
  b.position += b.velocity;
  b.velocity.y -= LOB_GRAVITY;
}

void orientBomb(const Bomb& b) {
  const pf::Vec3 f = pf::normalizeOr(b.velocity, {0, 0, 1});
  const pf::Vec3 up = pf::cross(pf::cross(f, {0, 1, 0}), f);
  pf::setModelAxes(b.model, f, up, 0.0f);
  pf::setModelPosition(b.model, b.position);
}

void drawBomb(Bomb& b) {
  if (!b.active) return;
  if (!b.bursting) {
    pf::setModelPosition(b.model, b.position);
    pf::drawModel(b.model);
    return;
  }
  if (!burstLoaded) {
    burstModel = pf::loadModel("model/Explode.mqo");
    burstLoaded = true;
  }
  // Trace: the first burst draw zeroes the scale and counts 1; counts 1 and 2 stay invisible, 3
  // shows 0.1, 6 shows 0.2, and so on up to 0.5 at 15, which count 16 keeps as it ends the burst.
  if (b.burstFrame == 0) pf::setModelScale(burstModel, {0, 0, 0});
  b.burstFrame += 1;
  if (b.burstFrame % 3 == 0) {
    const float s = float(b.burstFrame) / 30.0f;
    pf::setModelScale(burstModel, {s, s, s});
  }
  pf::setModelPosition(burstModel, b.position);
  pf::drawModel(burstModel);
  if (b.burstFrame == BOMB_BURST_FRAMES) {
    b.burstFrame = 0;
    b.active = false;
    b.bursting = false;
  }
}

void forgetBombBurst() {
  burstLoaded = false;
  burstModel = -1;
}

}  // namespace dv
