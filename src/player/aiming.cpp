// Mouse aim and the view key. The mouse is put back to the window centre every
// frame, so its offset from the centre is this frame's motion.
#include "player/aiming.h"

#include "player/driving.h"

namespace dv {

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float PITCH_LIMIT = 0.5235988f;    // 30 degrees
constexpr float PITCH_SNAP = 0.43633232f;    // 25 degrees
constexpr float FULL_TURN = 6.2831855f;      // 2 pi

bool viewLatch = false;

// Past 30 degrees the elevation snaps back to 25, so it never stays above 30.
void snapPitch(Player& p) {
  if (p.pitch > PITCH_LIMIT) {
    p.pitch = PITCH_SNAP;
  } else if (p.pitch < -PITCH_LIMIT) {
    p.pitch = -PITCH_SNAP;
  }
}

void wrapYaw(Player& p) {
  if (p.yaw > FULL_TURN) {
    p.yaw = p.yaw - FULL_TURN;
  } else if (p.yaw < -FULL_TURN) {
    p.yaw = p.yaw + FULL_TURN;
  }
}

}  // namespace

void updateAim(Player& p) {
  int mx = 0, my = 0;
  pf::mousePosition(mx, my);
  const float dx = float(mx - MOUSE_HOME_X) * p.mouseSensitivity;  // degrees
  const float dy = float(my - MOUSE_HOME_Y) * p.mouseSensitivity;
  p.yaw = p.yaw + dx * DEG_TO_RAD;
  p.pitch = p.pitch - dy * DEG_TO_RAD;
  // The clamp and the wrap only look at an axis the mouse moved on.
  if (dy != 0.0f) snapPitch(p);
  if (dx != 0.0f) wrapYaw(p);

  // The third-person view aims level; the stored pitch waits for the other view.
  const float elevation = p.viewMode == 1 ? 0.0f : p.pitch;
  const pf::Vec3 raised = pf::transform(p.aimBase, pf::rotationZ(elevation));
  p.aimDir = pf::transform(raised, pf::rotationY(p.yaw));

  faceTowards(p, p.position + p.aimDir, p.headModel);
  pf::setMousePosition(MOUSE_HOME_X, MOUSE_HOME_Y);
}

void updateViewKey(Player& p) {
  if (!pf::keyHeld(pf::KEY_Q)) {
    viewLatch = false;
  } else if (!viewLatch) {
    viewLatch = true;
    p.viewMode = -p.viewMode;
  }
}

bool viewLatchSet() { return viewLatch; }
void resetViewLatch() { viewLatch = false; }
void setViewLatch(bool set) { viewLatch = set; }

}  // namespace dv
