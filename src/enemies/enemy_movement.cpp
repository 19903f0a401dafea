/*
 * Moves an enemy's collision sphere through the stage model. moveWithCollision tries the full
 * move, then hands each wall it pushes into to slideAlong, which recurses along wall tangents
 * until a slide fits or the depth counter passes 5. applyGravity probes the ground and ceiling
 * with segments and sends its vertical moves through moveWithCollision, so falls slide too. The
 * requestedMove set at the start of a move is what slideAlong checks its slides against.
 */
#include "enemies/enemy_movement.h"

#include <utility>

#include "app/access.h"
#include "app/game.h"

namespace dv {

namespace {

constexpr int STAGE_FRAME = 0;
constexpr int MAX_SLIDE_DEPTH = 5;
constexpr float STEEP_NORMAL_Y = 0.5f;
constexpr float GRAVITY = 0.8f;
constexpr float TERMINAL_FALL = -20.0f;
constexpr float CEILING_REBOUND = -1.6f;
constexpr float GROUND_CLEARANCE = 0.01f;  // feet kept this far above the hit point

std::vector<pf::SphereHit> touchedTriangles(const Enemy& e, pf::Vec3 centre) {
  return pf::sphereTest(game().stageModel, STAGE_FRAME, centre, float(e.radius));
}

// The result of a test is kept in the record for inspection until the next
// test; the walks below iterate their own copy because slides test again.
void keepResult(Enemy& e, std::vector<pf::SphereHit>&& hits) { e.sphereHits = std::move(hits); }

}  // namespace

pf::Vec3 normalizeOrZero(pf::Vec3 v) { return pf::normalizeOr(v, {0, 0, 0}); }

pf::Vec3 randomHorizontal(int n) {
  if (n <= 0) return {0, 0, 0};
  float a = 0, b = 0;
  // With n = 10 and draws 3 and 4, the second sign flipped: (3, 0, -4) normalised and scaled gives
  // (6, 0, -8).
  for (int tries = 0; tries < LATTICE_TRIES; ++tries) {
    a = float(pf::randomInt(n));
    b = float(pf::randomInt(n));
    if (pf::randomInt(1) == 1) a = -a;
    if (pf::randomInt(1) == 1) b = -b;
    if (a != 0 || b != 0) return pf::normalize(pf::Vec3{a, 0, b}) * float(n);
  }
  // Reached only after LATTICE_TRIES draws in which a and b were both 0.
  return pf::Vec3{float(n), 0, 0};
}

void moveWithCollision(Enemy& e, pf::Vec3 move) {
  e.requestedMove = move;
  // Reset once per move, so every slide this move starts shares one depth budget of 5.
  e.slideDepth = 0;
  e.probePosition = e.position + move;
  std::vector<pf::SphereHit> hits = touchedTriangles(e, e.probePosition);
  if (hits.empty()) {
    e.position = e.probePosition;
    keepResult(e, std::move(hits));
    return;
  }
  for (const pf::SphereHit& h : hits) {
    const pf::Vec3 n = h.normal;
    if (n.y < STEEP_NORMAL_Y) {
      // Walls end an orange's run and wake an idle enemy, whether or not it
      // slides on.
      if (e.type == 4) e.active = false;
      if (e.state == STATE_IDLE) e.state = STATE_ALERTED;
    }
    if (dot(n, move) < 0) {
      // The normal turned a quarter turn in the horizontal plane. Normal (1, 0, 0) and move (-10,
      // 0, 5) give tangent (0, 0, -1) and slide (0, 0, 5).
      const pf::Vec3 tangent{n.z, 0, -n.x};  // not normalised: scales the projection
      e.slide = tangent * dot(move, tangent);
      if (e.slide == move) continue;
      // A slide that turns back on both the x and the z of the move is not tried.
      if (move.x * e.slide.x < 0 && move.z * e.slide.z < 0) continue;
      // The first slide that fits ends the walk. If none fits, the enemy stays where it was.
      if (slideAlong(e, e.slide)) break;
    }
  }
  keepResult(e, std::move(hits));
}

bool slideAlong(Enemy& e, pf::Vec3 s) {
  e.slideDepth += 1;
  if (e.slideDepth > MAX_SLIDE_DEPTH) return false;
  e.probePosition = e.position + s;
  std::vector<pf::SphereHit> hits = touchedTriangles(e, e.probePosition);
  if (hits.empty()) {
    e.position = e.probePosition;
    keepResult(e, std::move(hits));
    return true;
  }
  bool moved = false;
  for (const pf::SphereHit& h : hits) {
    const pf::Vec3 n = h.normal;
    // Only triangles the slide pushes into are tried.
    if (!(dot(n, s) < 0)) continue;
    // Each candidate spends depth as well, so a cluster of walls uses up the budget quickly.
    e.slideDepth += 1;
    // A fixed step of `speed` along the wall, not a projection.
    const pf::Vec3 next = pf::Vec3{n.z, 0, -n.x} * float(e.speed);
    if (next == s) continue;
    // Checked against the move that started the walk, not against the current slide.
    if (e.requestedMove.x * next.x < 0 && e.requestedMove.z * next.z < 0) continue;
    e.slide = next;
    if (slideAlong(e, next)) {
      moved = true;
      break;
    }
    if (e.slideDepth > MAX_SLIDE_DEPTH) break;
  }
  keepResult(e, std::move(hits));
  return moved;
}

void applyGravity(Enemy& e) {
  const int stage = game().stageModel;
  const float height = float(e.height);
  pf::Vec3 p = e.position;
  e.groundHit = pf::segmentTest(stage, STAGE_FRAME, p, {p.x, p.y - height, p.z});
  // Standing: the feet are set 0.01 above the ground hit, and nothing else happens this frame.
  if (e.groundHit.hit) {
    e.verticalSpeed = 0;
    e.position.y = e.groundHit.position.y + height - GROUND_CLEARANCE;
    return;
  }
  // A speed of -19.5 becomes -20.3 and is clamped to -20. A speed already below -20 is left as it
  // is.
  if (e.verticalSpeed >= TERMINAL_FALL) {
    e.verticalSpeed -= GRAVITY;
    if (e.verticalSpeed < TERMINAL_FALL) e.verticalSpeed = TERMINAL_FALL;
  }
  if (e.verticalSpeed > 0) {
    // Starts at the top of the sphere and reaches as far as this frame's rise.
    const float top = p.y + float(e.radius);
    e.ceilingHit = pf::segmentTest(stage, STAGE_FRAME, {p.x, top, p.z},
                                   {p.x, top + e.verticalSpeed, p.z});
    if (e.ceilingHit.hit) {
      e.verticalSpeed = CEILING_REBOUND;
      e.position.y = e.ceilingHit.position.y - float(e.radius);
    } else {
      moveWithCollision(e, {0, e.verticalSpeed, 0});
    }
  }
  if (e.verticalSpeed < 0) {
    // Read again because the rise may have moved the enemy. After a ceiling rebound, this falling
    // step runs in the same frame at -1.6.
    p = e.position;
    e.groundHit = pf::segmentTest(stage, STAGE_FRAME, p,
                                  {p.x, p.y + e.verticalSpeed - height, p.z});
    if (e.groundHit.hit) e.position.y = e.groundHit.position.y + height - GROUND_CLEARANCE;
    moveWithCollision(e, {0, e.verticalSpeed, 0});
  }
}

void faceTowards(Enemy& e, pf::Vec3 point) {
  const pf::Vec3 flat{point.x - e.position.x, 0, point.z - e.position.z};
  // With no horizontal offset there is no direction to normalise, so the facing is kept.
  if (flat.x == 0 && flat.z == 0) return;
  const pf::Vec3 d = pf::normalize(flat);
  pf::setModelAxes(e.model, -d, {0, 1, 0}, 0.0f);
}

}  // namespace dv
