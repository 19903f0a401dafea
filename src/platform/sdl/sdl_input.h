// Keyboard, mouse and game controllers from SDL events into InputState.
//
// Held keys and buttons are tracked from the events themselves (SDL sends
// releases when the window loses focus), so the state is exactly what the
// event queue said. With the cursor hidden the mouse runs in relative mode
// (the point is kept by core/input/pointer.h); with the cursor visible it is
// the real pointer, mapped through the letterbox into 640 x 480.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/core/input/pointer.h"

namespace pf::sdl {

class SdlInput {
 public:
  void open(SDL_Window* window);
  void close();

  // Reads every pending event; a quit or window close sets in.closeRequested.
  void pump(InputState& in);
  // Reads pending input events only; a close request is noticed (and
  // reported in `in`) but left queued for the next pump.
  void refresh(InputState& in);

  // True once after the window was exposed or resized: its picture must be
  // copied again.
  bool takeRedraw() {
    const bool r = redraw_;
    redraw_ = false;
    return r;
  }

  // True once after F11 or Alt+Enter: the window should switch between
  // full screen and windowed. Neither key reaches the game.
  bool takeFullscreenToggle() {
    const bool r = toggleFullscreen_;
    toggleFullscreen_ = false;
    return r;
  }
  // True once after F12 (which does not reach the game either).
  bool takeScreenshotRequest() {
    const bool r = screenshot_;
    screenshot_ = false;
    return r;
  }

  void setCursorVisible(bool visible);
  void setMousePosition(int x, int y, InputState& in);
  bool relative() const { return pointer_.relative(); }
  void setPadLayout(PadLayout layout) { layout_ = layout; }
  size_t controllerCount() const { return controllers_.size(); }

 private:
  void handle(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& key, bool down);
  void copyTo(InputState& in);
  void addPad(InputState& in);
  bool padHeld() const;
  void addDevice(int deviceIndex);
  void removeDevice(SDL_JoystickID id);
  void windowPointToScreen(int wx, int wy, int& sx, int& sy) const;

  SDL_Window* window_ = nullptr;
  bool controllerSubsystem_ = false;
  bool redraw_ = false;
  bool scancodes_[SDL_NUM_SCANCODES] = {};
  int buttons_ = 0;
  Pointer pointer_;
  bool toggleFullscreen_ = false;
  bool screenshot_ = false;
  bool focusLost_ = false;
  bool minimized_ = false;
  PadLayout layout_ = PadLayout::Menus;
  uint64_t padClock_ = 0;               // performance counter at the last right-stick step
  std::vector<SDL_GameController*> controllers_;
  std::vector<SDL_Joystick*> joysticks_;  // devices without a controller mapping
};

}  // namespace pf::sdl
