// An SDL game controller's controls, read into the state the pad table
// (core/input/pad_meaning.h) gives a meaning to.
#pragma once

#include <SDL.h>

#include "platform/core/input/pad_meaning.h"

namespace pf::sdl {

// Reads an open controller (axes scaled to -1..1 and 0..1).
PadState readPad(SDL_GameController* controller);

// The standard button for an SDL one; PAD_BUTTONS for those the game has no
// use for (the paddles, the touchpad, Misc1).
PadButton padButtonOf(SDL_GameControllerButton button);

}  // namespace pf::sdl
