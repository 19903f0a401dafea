// Seeds the game's random source so that the next `frames` draws of 0..300
// never give 1: the chase's sudden turn stays out of a test.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace quiet_seed {

inline void seedWithoutRandomTurn(int frames) {
  for (uint32_t seed = 1;; ++seed) {
    pf::seedRandom(seed);
    bool quiet = true;
    for (int i = 0; i < frames; ++i) quiet = quiet && pf::randomInt(300) != 1;
    if (quiet) {
      pf::seedRandom(seed);
      return;
    }
  }
}

}  // namespace quiet_seed
