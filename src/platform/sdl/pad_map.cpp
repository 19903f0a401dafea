/*
 * Turns a controller's raw SDL readings into what the game sees. readPad samples each axis into a
 * float and copies every button, mapPad turns that state into held key codes and mouse-button bits
 * for the chosen layout, and aimSpeed turns one right-stick axis into a signed speed. mapPad only
 * sets entries to true or ORs bits in, so the caller clears keys and mouseButtons first, and
 * several pads can be merged into one set.
 */
#include "platform/sdl/pad_map.h"

#include <cmath>

namespace pf::sdl {

namespace {

// SDL axes run -32768..32767. Dividing negatives by 32768 and positives by 32767 makes both ends
// exactly -1 and 1: 16384 gives about 0.5. Triggers report only 0..32767, so they come out 0..1.
float unitAxis(Sint16 v) { return v < 0 ? float(v) / 32768.0f : float(v) / 32767.0f; }

bool button(const PadState& p, SDL_GameControllerButton b) { return p.buttons[b]; }

// Each direction is judged on its own, so a diagonal past STICK_PRESS on both axes holds two keys.
// With +Y down, y = -0.5 holds up.
void stickAsKeys(float x, float y, int left, int right, int up, int down, bool keys[256]) {
  if (x <= -STICK_PRESS) keys[left] = true;
  if (x >= STICK_PRESS) keys[right] = true;
  if (y <= -STICK_PRESS) keys[up] = true;
  if (y >= STICK_PRESS) keys[down] = true;
}

}  // namespace

PadState readPad(SDL_GameController* c) {
  PadState p;
  p.leftX = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  p.leftY = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  p.rightX = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  p.rightY = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  p.leftTrigger = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  p.rightTrigger = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    p.buttons[b] = SDL_GameControllerGetButton(c, SDL_GameControllerButton(b)) != 0;
  return p;
}

void mapPad(const PadState& p, PadLayout layout, bool keys[256], int& mouseButtons) {
  if (button(p, SDL_CONTROLLER_BUTTON_DPAD_UP)) keys[KEY_UP] = true;
  if (button(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) keys[KEY_DOWN] = true;
  if (button(p, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) keys[KEY_LEFT] = true;
  if (button(p, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) keys[KEY_RIGHT] = true;
  // In menus the left stick steers like the arrows, and the early return keeps the play mapping,
  // and so every mouse bit, out.
  if (layout == PadLayout::Menus) {
    stickAsKeys(p.leftX, p.leftY, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, keys);
    if (button(p, SDL_CONTROLLER_BUTTON_A)) keys[KEY_RETURN] = true;
    if (button(p, SDL_CONTROLLER_BUTTON_B) || button(p, SDL_CONTROLLER_BUTTON_START)) keys[KEY_ESCAPE] = true;
    // The settings screen, for a player away from the keyboard.
    if (button(p, SDL_CONTROLLER_BUTTON_BACK)) keys[KEY_F2] = true;
    return;
  }
  // In play the left stick holds the WASD keys, and a trigger pulled at least halfway
  // (TRIGGER_PRESS) acts like its face button: rightTrigger 0.6 sets MOUSE_LEFT just as A does.
  stickAsKeys(p.leftX, p.leftY, KEY_A, KEY_D, KEY_W, KEY_S, keys);
  if (button(p, SDL_CONTROLLER_BUTTON_A) || p.rightTrigger >= TRIGGER_PRESS) mouseButtons |= MOUSE_LEFT;
  if (button(p, SDL_CONTROLLER_BUTTON_B) || p.leftTrigger >= TRIGGER_PRESS) mouseButtons |= MOUSE_RIGHT;
  if (button(p, SDL_CONTROLLER_BUTTON_X) || button(p, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
      button(p, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
    keys[KEY_SPACE] = true;
  if (button(p, SDL_CONTROLLER_BUTTON_Y)) keys[KEY_Q] = true;
  if (button(p, SDL_CONTROLLER_BUTTON_START)) keys[KEY_P] = true;
}

// Squared past the dead zone: fine aim near the centre, full speed at the rim.
float aimSpeed(float axis) {
  const float a = std::fabs(axis);
  if (a <= AIM_DEAD_ZONE) return 0.0f;
  // Worked: axis -0.575 gives a = 0.575 and t = 0.425 / 0.85 = 0.5, so the result is -(0.25 * 900)
  // = -225. Magnitudes of 1 or more stay at full speed, and the sign comes back from the axis.
  const float t = std::fmin((a - AIM_DEAD_ZONE) / (1.0f - AIM_DEAD_ZONE), 1.0f);
  return std::copysign(t * t * AIM_FULL_SPEED, axis);
}

}  // namespace pf::sdl
