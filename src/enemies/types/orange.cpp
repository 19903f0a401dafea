// Type 4, the bouncing orange: long hops across the table, a slow bend
// towards the tank, off at the first steep contact. Drawn by the enemy pass
// with the one shared model, so every orange shows the rotation of the last
// one updated (the active orange with the lowest index).
#include "enemies/enemy_movement.h"
#include "enemies/types/enemy_types.h"
#include "game/access.h"
#include "game/game.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr float BOUNCE_SPEED = 19.0f;
constexpr float BOUNCE_PROBE = 1.5f;  // times height: reaches past the ground probe
constexpr float BEND = 0.1f;
constexpr float ROLLING_TOWARDS = 0.6f;

// A spawn leaves the orange at the origin with no velocity; the first update
// lifts it. An orange alerted before that update (the tank within 500 of the
// origin) is lifted all the same: its zero velocity marks it, since a moving
// orange always has speed 15.
bool awaitsLift(const Enemy& e) {
  return e.state == STATE_IDLE || (e.velocity.x == 0 && e.velocity.y == 0 && e.velocity.z == 0);
}

}  // namespace

void updateOrange(Enemy& e) {
  if (e.hp <= 0) e.active = false;
  if (!e.active) return;
  if (awaitsLift(e)) {
    e.state = STATE_ALERTED;
    e.position = {0, 1000, 0};
    e.velocity = randomHorizontal(e.speed);
    return;
  }
  const pf::Vec3 d = player().position - e.position;
  if (dot(e.velocity, d) > ROLLING_TOWARDS) e.velocity += BEND * normalizeOrZero({d.x, 0, d.z});
  e.velocity = pf::normalize(e.velocity) * float(e.speed);

  const pf::Vec3 p = e.position;
  const pf::CollisionHit below =
      pf::segmentTest(game().stageModel, 0, p, {p.x, p.y - BOUNCE_PROBE * float(e.height), p.z});
  if (below.hit) e.verticalSpeed = BOUNCE_SPEED;

  pf::setModelAxes(e.model, {-e.velocity.z, 0, e.velocity.x}, {0, 1, 0}, e.verticalSpeed / 6.0f);
  moveWithCollision(e, e.velocity);
  applyGravity(e);
}

}  // namespace dv
