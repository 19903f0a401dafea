// The two camera views. The projection is the platform's default (60 degrees,
// 4:3, near 10, far 10000); the game only places the eye and the target.
#include "player/aiming.h"

namespace dv {

namespace {

constexpr float EYE_HEIGHT = 150.0f;     // third person: look from above the centre
constexpr float CHASE_DISTANCE = 500.0f; // ... from this far behind along the aim
constexpr float CHASE_LIFT = 50.0f;      // ... and this much higher again

}  // namespace

void updateCamera(Player& p) {
  if (p.viewMode == 1) {
    const pf::Vec3 eye = p.position + pf::Vec3{0, EYE_HEIGHT, 0};
    const pf::Vec3 camera = eye - CHASE_DISTANCE * p.aimDir + pf::Vec3{0, CHASE_LIFT, 0};
    pf::setCamera(camera, eye + p.aimDir);
  } else {
    pf::setCamera(p.position, p.position + p.aimDir);
  }
}

}  // namespace dv
