// The throw shared by lobbed bombs and needle mines.
#pragma once

#include "platform/platform.h"

namespace dv {

// The velocity that throws from `from` at `aim` at `speed` per frame, lifted
// by (n / 2) x 0.8 with n the whole frames a straight flight would take, so
// that under the 0.8 gravity it comes back down near the aim.
pf::Vec3 lobVelocity(pf::Vec3 from, pf::Vec3 aim, float speed);

constexpr float LOB_GRAVITY = 0.8f;

}  // namespace dv
