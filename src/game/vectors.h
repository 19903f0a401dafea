// The vector verbs the rules share, enemies and their weapons alike.
#pragma once

#include "platform/platform.h"

namespace dv {

// A horizontal vector of length n whose direction comes from the integer
// lattice: four random draws per try (a, b, sign of a, sign of b), repeated
// while a and b are both 0. n <= 0 gives (0, 0, 0) and draws nothing.
pf::Vec3 randomHorizontal(int n);

// The tries of a lattice draw before it gives up with (n, 0, 0). A working
// random source fails one try in four at worst, so no game ever sees the
// cap; a replay whose random state draws 0 after 0 cannot spin for ever.
constexpr int LATTICE_TRIES = 64;

// Single-precision distance (square root of the summed squared differences)
// and dot product: the platform's own, so both names mean one function.
using pf::distance;
using pf::dot;

// Unit vector of v, or (0, 0, 0) when v has no length. Used wherever a vector
// that can be zero in rare cases would be normalised.
pf::Vec3 normalizeOrZero(pf::Vec3 v);

}  // namespace dv
