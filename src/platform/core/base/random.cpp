#include "platform/core/base/random.h"

namespace pf {

int Random::upTo(int n) {
  ++draws_;
  if (n <= 0) {
    engine_();  // keep the draw count and the sequence independent of n
    return 0;
  }
  // Rejection sampling on raw 32-bit outputs: portable across standard
  // libraries, unlike std::uniform_int_distribution.
  const uint64_t range = uint64_t(n) + 1;
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % range);
  uint64_t v;
  do {
    v = engine_();
  } while (v >= limit);
  return int(v % range);
}

}  // namespace pf
