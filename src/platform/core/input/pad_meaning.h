// What a game controller's controls mean to the game: held key codes, mouse
// buttons and aim speed, by the layout the game asked for (platform.h).
// One table for every backend: SDL's controller mapping and the browser's
// standard gamepad both read into this state. Pure.
#pragma once

#include "platform/platform.h"

namespace pf {

// The buttons in the standard order (SDL's controllers and the browser's
// "standard" mapping agree on the controls; this is the browser's order).
enum PadButton {
  PAD_A, PAD_B, PAD_X, PAD_Y, PAD_LB, PAD_RB, PAD_LT, PAD_RT, PAD_BACK, PAD_START,
  PAD_LS, PAD_RS, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_GUIDE, PAD_BUTTONS
};

struct PadState {
  float leftX = 0, leftY = 0, rightX = 0, rightY = 0;  // -1..1, +Y down
  float leftTrigger = 0, rightTrigger = 0;            // 0..1; PAD_LT and PAD_RT go unread
  bool buttons[PAD_BUTTONS] = {};
};

// Sets the key codes and mouse-button bits the pad holds; leaves the rest.
void mapPad(const PadState& pad, PadLayout layout, bool keys[256], int& mouseButtons);

// Right-stick aim speed in screen pixels per second along one axis (the
// game turns the pixels into degrees with the player's sensitivity).
float padAimSpeed(float axis);

constexpr float STICK_PRESS = 0.35f;    // a stick past this counts as a held key
constexpr float TRIGGER_PRESS = 0.5f;
constexpr float AIM_DEAD_ZONE = 0.15f;
constexpr float AIM_FULL_SPEED = 900.0f;  // 180 degrees a second at the default sensitivity

}  // namespace pf
