#include "game/vectors.h"

namespace dv {

pf::Vec3 normalizeOrZero(pf::Vec3 v) { return pf::normalizeOr(v, {0, 0, 0}); }

pf::Vec3 randomHorizontal(int n) {
  if (n <= 0) return {0, 0, 0};
  float a = 0, b = 0;
  do {
    a = float(pf::randomInt(n));
    b = float(pf::randomInt(n));
    if (pf::randomInt(1) == 1) a = -a;
    if (pf::randomInt(1) == 1) b = -b;
  } while (a == 0 && b == 0);
  return pf::normalize(pf::Vec3{a, 0, b}) * float(n);
}

}  // namespace dv
