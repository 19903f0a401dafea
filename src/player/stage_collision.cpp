// The tank's sphere against the stage. Ground and ceiling come from short
// vertical segment tests; walls from sphere tests, with a small recursive
// slide search whose attempts are counted in slideCount.
#include "player/stage_collision.h"

#include "game/access.h"
#include "game/game.h"

namespace dv {

namespace {

pf::CollisionHit stageSegment(pf::Vec3 from, pf::Vec3 to) {
  return pf::segmentTest(game().stageModel, pf::WHOLE_MODEL, from, to);
}

std::vector<pf::SphereHit> stageSphere(pf::Vec3 centre, int32_t radius) {
  return pf::sphereTest(game().stageModel, pf::WHOLE_MODEL, centre, float(radius));
}

// The horizontal direction along a wall with normal n: (0, 1, 0) x n.
pf::Vec3 alongWall(pf::Vec3 n) { return {n.z, 0, -n.x}; }

}  // namespace

void updateVertical(Player& p, int clearance) {
  const pf::Vec3 start = p.position;
  const float radius = float(p.bodyRadius);
  float v = p.verticalSpeed;

  // The probe reaches further the faster the tank falls, so a fall is caught
  // up to clearance + 20 below the centre.
  p.groundHit = stageSegment(start, {start.x, start.y - float(clearance) + v, start.z});
  bool landed = p.groundHit.hit != 0;
  if (landed) {
    v = 0.0f;
  } else {
    if (v >= TANK_TERMINAL_FALL) v = v - TANK_GRAVITY;
    if (v < TANK_TERMINAL_FALL) v = TANK_TERMINAL_FALL;
    if (v > 0.0f) {
      const pf::Vec3 top{start.x, start.y + radius, start.z};
      p.ceilingHit = stageSegment(top, {top.x, top.y + v, top.z});
      if (p.ceilingHit.hit) {
        v = TANK_CEILING_REBOUND;
        p.position.y = p.ceilingHit.position.y - radius;
      }
    }
    if (v < 0.0f) {
      const pf::Vec3 now = p.position;
      p.groundHit = stageSegment(now, {now.x, now.y + v, now.z});
      landed = p.groundHit.hit != 0;
    }
  }
  if (landed) p.position.y = p.groundHit.position.y + float(clearance) - 1.0f;
  p.verticalSpeed = v;
}

void moveWithCollision(Player& p, pf::Vec3 m) {
  p.moveAttempt = m;
  p.slideCount = 0;
  const pf::Vec3 target = p.position + m;
  // wallHits keeps this test's triangles; the slide attempts test on their own.
  p.wallHits = stageSphere(target, p.bodyRadius);
  if (p.wallHits.empty()) {
    p.position = target;
    return;
  }
  for (const pf::SphereHit& hit : p.wallHits) {
    const pf::Vec3 n = hit.normal;
    if (!(pf::dot(n, m) < 0.0f)) continue;  // only walls the move goes into
    const pf::Vec3 a = alongWall(n);
    const pf::Vec3 slide = a * pf::dot(a, m);  // the part of m along the wall
    if (slide == m) continue;
    if (slide.x * m.x < 0.0f && slide.z * m.z < 0.0f) continue;  // back against the move
    if (trySlide(p, slide)) return;
  }
}

bool trySlide(Player& p, pf::Vec3 step) {
  p.slideCount += 1;
  if (p.slideCount > TANK_SLIDE_LIMIT) return false;
  const pf::Vec3 target = p.position + step;
  const std::vector<pf::SphereHit> hits = stageSphere(target, p.bodyRadius);
  if (hits.empty()) {
    p.position = target;
    return true;
  }
  for (const pf::SphereHit& hit : hits) {
    const pf::Vec3 n = hit.normal;
    if (!(pf::dot(n, step) < 0.0f)) continue;
    p.slideCount += 1;
    // A fixed-length step along this wall, always on the same side of its normal.
    const pf::Vec3 next = float(p.speed) * alongWall(n);
    if (next == step) continue;
    if (next.x * p.moveAttempt.x < 0.0f && next.z * p.moveAttempt.z < 0.0f) continue;
    if (trySlide(p, next)) return true;
    if (p.slideCount > TANK_SLIDE_LIMIT) return false;
  }
  return false;
}

}  // namespace dv
