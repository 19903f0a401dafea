// What a game controller's controls mean to the game: held key codes, mouse
// buttons and aim motion, by the layout the game asked for (platform.h).
// Pure: the state comes in, the meaning goes out.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

namespace pf::sdl {

struct PadState {
  float leftX = 0, leftY = 0, rightX = 0, rightY = 0;  // -1..1, +Y down
  float leftTrigger = 0, rightTrigger = 0;            // 0..1
  bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// Reads an open controller (axes scaled to -1..1 and 0..1).
PadState readPad(SDL_GameController* controller);

// Sets the key codes and mouse-button bits the pad holds; leaves the rest.
void mapPad(const PadState& pad, PadLayout layout, bool keys[256], int& mouseButtons);

// Right-stick aim speed in screen pixels per second along one axis (the
// game turns the pixels into degrees with the player's sensitivity).
float aimSpeed(float axis);

constexpr float STICK_PRESS = 0.35f;    // a stick past this counts as a held key
constexpr float TRIGGER_PRESS = 0.5f;
constexpr float AIM_DEAD_ZONE = 0.15f;
constexpr float AIM_FULL_SPEED = 900.0f;  // 180 degrees a second at the default sensitivity

}  // namespace pf::sdl
