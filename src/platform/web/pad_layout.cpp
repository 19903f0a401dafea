/*
 * Turns a standard-mapping pad into key codes and mouse-button bits, by layout. Menus maps the
 * d-pad and left stick to arrows and the face buttons to confirm and cancel keys. Play maps the
 * left stick to WASD and the triggers and face buttons to the mouse buttons and action keys.
 * mapStandardPad only ever sets values, so its caller must clear them first. padAimSpeed gives a
 * quadratic aim speed beyond a dead zone.
 */
#include "platform/web/pad_layout.h"

#include <cmath>

namespace pf::web {

namespace {

constexpr float kStickPress = 0.35f;
constexpr float kTriggerPress = 0.5f;
constexpr float kAimDeadZone = 0.15f;
constexpr float kAimFullSpeed = 900.0f;

// Each direction is tested on its own, so a diagonal push past 0.35 holds two keys.
void stickAsKeys(float x, float y, int left, int right, int up, int down, bool keys[256]) {
  if (x <= -kStickPress) keys[left] = true;
  if (x >= kStickPress) keys[right] = true;
  if (y <= -kStickPress) keys[up] = true;
  if (y >= kStickPress) keys[down] = true;
}

}  // namespace

void mapStandardPad(const StandardPad& p, PadLayout layout, bool keys[256], int& mouseButtons) {
  const bool* b = p.buttons;
  if (b[PAD_UP]) keys[KEY_UP] = true;
  if (b[PAD_DOWN]) keys[KEY_DOWN] = true;
  if (b[PAD_LEFT]) keys[KEY_LEFT] = true;
  if (b[PAD_RIGHT]) keys[KEY_RIGHT] = true;
  if (layout == PadLayout::Menus) {
    stickAsKeys(p.axes[0], p.axes[1], KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, keys);
    if (b[PAD_A]) keys[KEY_RETURN] = true;
    if (b[PAD_B] || b[PAD_START]) keys[KEY_ESCAPE] = true;
    if (b[PAD_BACK]) keys[KEY_F2] = true;
    return;
  }
  stickAsKeys(p.axes[0], p.axes[1], KEY_A, KEY_D, KEY_W, KEY_S, keys);
  if (b[PAD_A] || p.triggers[1] >= kTriggerPress) mouseButtons |= MOUSE_LEFT;
  if (b[PAD_B] || p.triggers[0] >= kTriggerPress) mouseButtons |= MOUSE_RIGHT;
  if (b[PAD_X] || b[PAD_LB] || b[PAD_RB]) keys[KEY_SPACE] = true;
  if (b[PAD_Y]) keys[KEY_Q] = true;
  if (b[PAD_START]) keys[KEY_P] = true;
}

float padAimSpeed(float axis) {
  const float a = std::fabs(axis);
  if (a <= kAimDeadZone) return 0.0f;
  // An axis at 0.575 gives t = 0.425 / 0.85 = 0.5, so 0.25 * 900 = 225 pixels a second; -1 gives
  // -900.
  const float t = std::fmin((a - kAimDeadZone) / (1.0f - kAimDeadZone), 1.0f);
  return std::copysign(t * t * kAimFullSpeed, axis);
}

}  // namespace pf::web
