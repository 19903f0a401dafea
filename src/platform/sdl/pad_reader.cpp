/*
 * Reads an SDL game controller into the pad table's state. padButtonOf translates each SDL button
 * to the game's own PadButton and returns PAD_BUTTONS for any it does not list. readPad samples
 * every axis and stores each button under its standard index. SDL buttons with no standard
 * counterpart are never written.
 */
#include "platform/sdl/pad_reader.h"

namespace pf::sdl {

namespace {

// Negatives are divided by 32768 and positives by 32767, so both extremes land exactly on -1 and
// 1. Trigger axes never go negative and come out 0..1.
float unitAxis(Sint16 v) { return v < 0 ? float(v) / 32768.0f : float(v) / 32767.0f; }

}  // namespace

// PAD_BUTTONS doubles as "none", so a caller checks for it before using the result as an index, as
// readPad does.
PadButton padButtonOf(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PAD_A;
    case SDL_CONTROLLER_BUTTON_B: return PAD_B;
    case SDL_CONTROLLER_BUTTON_X: return PAD_X;
    case SDL_CONTROLLER_BUTTON_Y: return PAD_Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PAD_BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PAD_GUIDE;
    case SDL_CONTROLLER_BUTTON_START: return PAD_START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PAD_LS;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PAD_RS;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PAD_LB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PAD_RB;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_RIGHT;
    default: return PAD_BUTTONS;
  }
}

PadState readPad(SDL_GameController* c) {
  PadState p;
  p.leftX = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  p.leftY = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  p.rightX = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  p.rightY = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  p.leftTrigger = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  p.rightTrigger = unitAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const PadButton standard = padButtonOf(SDL_GameControllerButton(b));
    // The array is indexed by the game's button, not SDL's. Skipping PAD_BUTTONS keeps unlisted
    // SDL buttons out of it.
    if (standard != PAD_BUTTONS) p.buttons[standard] = SDL_GameControllerGetButton(c, SDL_GameControllerButton(b)) != 0;
  }
  return p;
}

}  // namespace pf::sdl
