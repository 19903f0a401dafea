/*
 * Vector helpers shared by enemy code: safe normalising and random horizontal directions.
 */
#include "game/vectors.h"

namespace dv {

pf::Vec3 normalizeOrZero(pf::Vec3 v) { return pf::normalizeOr(v, {0, 0, 0}); }

pf::Vec3 randomHorizontal(int n) {
  if (n <= 0) return {0, 0, 0};
  float a = 0, b = 0;
  for (int tries = 0; tries < LATTICE_TRIES; ++tries) {
    a = float(pf::randomInt(n));
    b = float(pf::randomInt(n));
    if (pf::randomInt(1) == 1) a = -a;
    if (pf::randomInt(1) == 1) b = -b;
    // The first nonzero draw is scaled to length n: (3, 0, 4) with n 5 gives (3, 0, 4).
    if (a != 0 || b != 0) return pf::normalize(pf::Vec3{a, 0, b}) * float(n);
  }
  return pf::Vec3{float(n), 0, 0};
}

}  // namespace dv
