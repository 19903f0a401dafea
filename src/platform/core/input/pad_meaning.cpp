/*
 * Turns one pad's state into held key codes and mouse-button bits, by layout, and shapes a stick
 * axis into aim speed. mapPad only sets entries to true or ORs in bits, and it never clears
 * anything the caller already holds.
 */
#include "platform/core/input/pad_meaning.h"

#include <cmath>

namespace pf {

namespace {

void stickAsKeys(float x, float y, int left, int right, int up, int down, bool keys[256]) {
  // The thresholds are inclusive. Since +Y is down, a negative y holds the up key.
  if (x <= -STICK_PRESS) keys[left] = true;
  if (x >= STICK_PRESS) keys[right] = true;
  if (y <= -STICK_PRESS) keys[up] = true;
  if (y >= STICK_PRESS) keys[down] = true;
}

}  // namespace

void mapPad(const PadState& p, PadLayout layout, bool keys[256], int& mouseButtons) {
  const bool* b = p.buttons;
  if (b[PAD_UP]) keys[KEY_UP] = true;
  if (b[PAD_DOWN]) keys[KEY_DOWN] = true;
  if (b[PAD_LEFT]) keys[KEY_LEFT] = true;
  if (b[PAD_RIGHT]) keys[KEY_RIGHT] = true;
  // Menus returns early, so the play mapping below never applies there. The d-pad arrows apply in
  // both layouts.
  if (layout == PadLayout::Menus) {
    stickAsKeys(p.leftX, p.leftY, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, keys);
    if (b[PAD_A]) keys[KEY_RETURN] = true;
    if (b[PAD_B] || b[PAD_START]) keys[KEY_ESCAPE] = true;
    // The settings screen, for a player away from the keyboard.
    if (b[PAD_BACK]) keys[KEY_F2] = true;
    return;
  }
  stickAsKeys(p.leftX, p.leftY, KEY_A, KEY_D, KEY_W, KEY_S, keys);
  if (b[PAD_A] || p.rightTrigger >= TRIGGER_PRESS) mouseButtons |= MOUSE_LEFT;
  if (b[PAD_B] || p.leftTrigger >= TRIGGER_PRESS) mouseButtons |= MOUSE_RIGHT;
  if (b[PAD_X] || b[PAD_LB] || b[PAD_RB]) keys[KEY_SPACE] = true;
  if (b[PAD_Y]) keys[KEY_Q] = true;
  if (b[PAD_START]) keys[KEY_P] = true;
}

// Squared past the dead zone: fine aim near the centre, full speed at the rim.
float padAimSpeed(float axis) {
  const float a = std::fabs(axis);
  if (a <= AIM_DEAD_ZONE) return 0.0f;
  // Example: axis 0.575 gives t = 0.425/0.85 = 0.5 and a speed of 0.25 * 900 = 225. An axis of
  // -0.575 gives -225, and t is capped at 1 beyond the rim.
  const float t = std::fmin((a - AIM_DEAD_ZONE) / (1.0f - AIM_DEAD_ZONE), 1.0f);
  return std::copysign(t * t * AIM_FULL_SPEED, axis);
}

}  // namespace pf
