// What a game pad in the browser's standard mapping means to the game, by
// the layout the game asked for (platform.h): the same as the desktop's
// controller table (sdl/pad_map.cpp). Pure.
#pragma once

#include "platform/platform.h"

namespace pf::web {

// The standard mapping's buttons.
enum PadButton {
  PAD_A, PAD_B, PAD_X, PAD_Y, PAD_LB, PAD_RB, PAD_LT, PAD_RT, PAD_BACK, PAD_START,
  PAD_LS, PAD_RS, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_BUTTONS = 17
};

struct StandardPad {
  float axes[4] = {};              // left x, left y, right x, right y; -1..1, +y down
  bool buttons[PAD_BUTTONS] = {};
  float triggers[2] = {};          // left, right: 0..1
};

// Sets the key codes and mouse-button bits the pad holds; leaves the rest.
void mapStandardPad(const StandardPad& pad, PadLayout layout, bool keys[256], int& mouseButtons);
// Right-stick aim speed in screen pixels per second along one axis.
float padAimSpeed(float axis);

}  // namespace pf::web
