// SDL scancodes to the game's held-key codes (the classic PC scan-code set).
#pragma once

#include <SDL.h>

namespace pf::sdl {

// The key code of a scancode, or 0 when the key has none. Keypad Enter
// reports as Return, the way the game's menus expect.
int keyCodeOf(SDL_Scancode scancode);

// The scancode behind a key code (the main one when several map to it);
// SDL_SCANCODE_UNKNOWN when none does. For tests and tools.
SDL_Scancode scancodeOf(int keyCode);

}  // namespace pf::sdl
