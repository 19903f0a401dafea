/*
 * Lob launch velocity: aim direction at speed, plus LOB_GRAVITY lift per half the travel frames;
 * ten frames adds 5×LOB_GRAVITY.
 */
#include "weapons/lob.h"

#include "game/vectors.h"

namespace dv {

pf::Vec3 lobVelocity(pf::Vec3 from, pf::Vec3 aim, float speed) {
  const int frames = int(distance(from, aim) / speed);
  const float lift = float(frames / 2) * LOB_GRAVITY;
  pf::Vec3 v = normalizeOrZero(aim - from) * speed;
  v.y += lift;
  return v;
}

}  // namespace dv
