// Driving: the movement keys become a wanted motion relative to the aim, the
// wanted motion bends the velocity, and the frame's moves go through the stage.
#include "player/driving.h"

#include "player/aiming.h"
#include "player/stage_collision.h"
#include "player/weapon_inputs.h"

namespace dv {

namespace {

constexpr int32_t BOMB_CHARGE_MAX = 300;
constexpr float STEER_SHARE = 0.1f;      // share of the wanted motion added per frame
constexpr float REVERSAL_DOT = -0.9f;    // wanted motion this far against the velocity
constexpr float BRAKE_KEEP = 0.9f;       // a reversal keeps this much of the velocity
constexpr float BRAKE_PUSH = 0.2f;       // ... and adds this share of the wanted motion
constexpr float COAST_KEEP = 0.9f;       // without keys the velocity decays by this
constexpr float STOP_BELOW = 1.0f;       // ... and stops dead below this speed
constexpr int GROUND_CLEARANCE_EXTRA = 20;  // clearance = rideHeight + this

const pf::Vec3 ZERO{0, 0, 0};

bool held(int key1, int key2) { return pf::keyHeld(key1) || pf::keyHeld(key2); }

struct WantedMotion {
  pf::Vec3 m;
  bool moved = false;
};

// Forward is the horizontal part of the aim at full speed; the side vector
// F x (0, 1, 0) has the same length and points to the tank's left.
WantedMotion readMovementKeys(const Player& p) {
  const pf::Vec3 level{p.aimDir.x, 0, p.aimDir.z};
  // The aim is never steeper than 30 degrees, so `level` is not zero in play.
  const pf::Vec3 forward = pf::normalizeOr(level, ZERO) * float(p.speed);
  const pf::Vec3 side{-forward.z, 0, forward.x};
  WantedMotion w;
  if (held(pf::KEY_UP, pf::KEY_W)) {
    w.moved = true;
    w.m = forward;
  }
  if (held(pf::KEY_DOWN, pf::KEY_S)) {
    w.moved = true;
    w.m = w.m - forward;
  }
  if (held(pf::KEY_LEFT, pf::KEY_A)) {
    w.moved = true;
    w.m = w.m + side;
  }
  if (held(pf::KEY_RIGHT, pf::KEY_D)) {
    w.moved = true;
    w.m = w.m - side;
  }
  return w;
}

// `v` at full speed. Opposite keys held at rest give v = 0: the tank then
// simply stays at rest (`fallback`) instead of normalising nothing.
pf::Vec3 atSpeed(pf::Vec3 v, int32_t speed, pf::Vec3 fallback) {
  const float len = pf::length(v);
  if (!(len > 0.0f) || !std::isfinite(len)) return fallback;
  return pf::normalize(v) * float(speed);
}

void keepDriveSound(const Player& p, bool moved) {
  const bool playing = pf::soundPlaying(p.wheelSound);
  if (moved && !playing) pf::playSound(p.wheelSound, pf::PlayMode::Loop, false);
  if (!moved && playing) pf::stopSound(p.wheelSound);
}

void updateVelocity(Player& p, const WantedMotion& w, float previousSpeed) {
  if (!w.moved) {
    p.velocity = previousSpeed < STOP_BELOW ? ZERO : COAST_KEEP * p.velocity;
    return;
  }
  const pf::Vec3 bent = p.velocity + STEER_SHARE * w.m;
  if (previousSpeed == 0.0f) {
    p.velocity = atSpeed(bent, p.speed, ZERO);
  } else if (!(w.m == ZERO) &&
             pf::dot(pf::normalize(p.velocity), pf::normalize(w.m)) < REVERSAL_DOT) {
    // Brakes, then turns about over a few frames; not brought back to speed.
    p.velocity = BRAKE_KEEP * p.velocity + BRAKE_PUSH * w.m;
  } else {
    p.velocity = atSpeed(bent, p.speed, p.velocity);
  }
}

}  // namespace

void updateDriving(Player& p) {
  if (p.bombCharge < BOMB_CHARGE_MAX) p.bombCharge += 1;
  const WantedMotion wanted = readMovementKeys(p);
  updateJump(p);
  recoverJumpEnergy(p);
  updateFireInput(p);
  updateBombInput(p);
  updateViewKey(p);

  const float previousSpeed = pf::length(p.velocity);
  keepDriveSound(p, wanted.moved);
  updateVelocity(p, wanted, previousSpeed);
  if (previousSpeed > 1.0f) p.heading = p.velocity;
  faceTowards(p, p.position + p.heading, p.bodyModel);

  // The frame's vertical motion is the speed before gravity; the vertical
  // step below only prepares the next frame's speed and snaps to the stage.
  const pf::Vec3 move{p.velocity.x, p.velocity.y + p.verticalSpeed, p.velocity.z};
  p.prevPosition = p.position;
  updateVertical(p, p.rideHeight + GROUND_CLEARANCE_EXTRA);
  moveWithCollision(p, p.contactPush);
  moveWithCollision(p, move);
}

void faceTowards(const Player& p, pf::Vec3 target, int model) {
  const pf::Vec3 offset{target.x - p.position.x, 0, target.z - p.position.z};
  const float len = pf::length(offset);
  if (!(len > 0.0f) || !std::isfinite(len)) return;
  const pf::Vec3 d = pf::normalize(offset);
  pf::setModelAxes(model, -d, pf::Vec3{0, 1, 0}, 0.0f);
}

}  // namespace dv
