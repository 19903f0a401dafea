/*
 * Gathers SDL keyboard, mouse, window and controller events into held state and copies it into the
 * game's InputState. open resets that state and starts the controller subsystem. pump, which takes
 * all events, or refresh, which takes input events and leaves the rest queued, feeds each event to
 * handle, and both end in copyTo. copyTo rebuilds keys, pad keys, buttons and pointer data on
 * every call. F11, Alt+Enter and F12 are kept out of the held keys and raised as one-shot flags
 * instead. close releases every open device and leaves relative mouse mode.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "platform/gl/letterbox.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/pad_reader.h"

namespace pf::sdl {

void SdlInput::open(SDL_Window* window) {
  window_ = window;
  // A key held when the last session closed would otherwise stay held forever, since its release
  // may never arrive.
  std::fill(std::begin(scancodes_), std::end(scancodes_), false);
  buttons_ = 0;
  pointer_.reset();
  toggleFullscreen_ = screenshot_ = focusLost_ = minimized_ = false;
  // The first addPad then measures its interval from open, not from some older moment.
  padClock_ = SDL_GetPerformanceCounter();
  // Controllers plugged in before start arrive as device-added events.
  controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The game reads held keys only; an input method must not swallow them.
  SDL_StopTextInput();
}

void SdlInput::close() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
  controllers_.clear();
  joysticks_.clear();
  if (pointer_.relative()) SDL_SetRelativeMouseMode(SDL_FALSE);
  pointer_.setRelative(false);
  window_ = nullptr;
  // SDL counts subsystem starts, so it is quit only when open's start succeeded, keeping the count
  // balanced.
  if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllerSubsystem_ = false;
}

void SdlInput::pump(InputState& in) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A quit event and a window close both mean the player asked to leave; the event still goes on
    // to handle.
    if (e.type == SDL_QUIT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      in.closeRequested = true;
    handle(e);
  }
  copyTo(in);
}

void SdlInput::refresh(InputState& in) {
  SDL_PumpEvents();
  SDL_Event events[64];
  int n;
  // Keyboard, mouse, joystick and controller events lie in one range of types.
  while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_CONTROLLERSENSORUPDATE)) > 0)
    for (int i = 0; i < n; ++i) handle(events[i]);
  if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) in.closeRequested = true;
  n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i)
    if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) in.closeRequested = true;
  copyTo(in);
}

// F11, Alt+Enter and F12 belong to the platform: the game never sees them
// (an Alt+Enter must not also act as Enter in a menu).
void SdlInput::handleKey(const SDL_KeyboardEvent& key, bool down) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return;
  const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  // Alt counts when the event's modifiers say so or an Alt key is already held in scancodes_.
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || scancodes_[SDL_SCANCODE_LALT] || scancodes_[SDL_SCANCODE_RALT];
  // F11 and F12 are swallowed on press and release. Enter is swallowed only on a press with Alt,
  // so its release falls through and clears an Enter that was never set.
  if (code == SDL_SCANCODE_F11 || code == SDL_SCANCODE_F12 || (down && enter && alt)) {
    // Auto-repeat raises no flag again, so holding F12 takes one screenshot.
    if (down && !key.repeat) {
      if (code == SDL_SCANCODE_F12) screenshot_ = true;
      else toggleFullscreen_ = true;
    }
    return;
  }
  scancodes_[code] = down;
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Buttons other than left and right give bit 0 and change nothing.
      const int bit = e.button.button == SDL_BUTTON_LEFT    ? MOUSE_LEFT
                      : e.button.button == SDL_BUTTON_RIGHT ? MOUSE_RIGHT
                                                            : 0;
      if (e.type == SDL_MOUSEBUTTONDOWN) buttons_ |= bit;
      else buttons_ &= ~bit;
      break;
    }
    case SDL_MOUSEMOTION:
      // Relative motion always accumulates. The absolute position is tracked only while the cursor
      // is not captured, mapped from window pixels to screen coordinates.
      pointer_.addMotion(e.motion.xrel, e.motion.yrel);
      if (!pointer_.relative()) {
        int x = 0, y = 0;
        windowPointToScreen(e.motion.x, e.motion.y, x, y);
        pointer_.setReal(x, y);
      }
      break;
    case SDL_WINDOWEVENT:
      // Buttons released outside an unfocused window never report back.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        buttons_ = 0;
        focusLost_ = true;
      }
      // Stays minimized until a restore, maximize or show event.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN)
        minimized_ = false;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw_ = true;
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      // Added events carry a device index and removed events an instance id. SDL reports a
      // controller through both its joystick and controller events, and addDevice's id check opens
      // it only once.
      addDevice(e.type == SDL_CONTROLLERDEVICEADDED ? e.cdevice.which : e.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      removeDevice(e.type == SDL_CONTROLLERDEVICEREMOVED ? e.cdevice.which : e.jdevice.which);
      break;
    default:
      break;
  }
}

void SdlInput::addDevice(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A negative id means the index names no device.
  if (id < 0) return;
  for (SDL_GameController* c : controllers_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  for (SDL_Joystick* j : joysticks_)
    if (SDL_JoystickInstanceID(j) == id) return;
  // Devices SDL can map as controllers go to controllers_. The others are kept as raw joysticks,
  // which only padHeld reads.
  if (SDL_IsGameController(deviceIndex)) {
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
  } else if (SDL_Joystick* j = SDL_JoystickOpen(deviceIndex)) {
    joysticks_.push_back(j);
  }
}

void SdlInput::removeDevice(SDL_JoystickID id) {
  // Each loop returns right after its erase, so the invalidated iterator is never advanced.
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
      SDL_GameControllerClose(*it);
      controllers_.erase(it);
      return;
    }
  }
  for (auto it = joysticks_.begin(); it != joysticks_.end(); ++it) {
    if (SDL_JoystickInstanceID(*it) == id) {
      SDL_JoystickClose(*it);
      joysticks_.erase(it);
      return;
    }
  }
}

// True when any button on any open controller or joystick is down; sticks and triggers are
// ignored.
bool SdlInput::padHeld() const {
  for (SDL_GameController* c : controllers_)
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b))) return true;
  for (SDL_Joystick* j : joysticks_) {
    const int count = SDL_JoystickNumButtons(j);
    for (int b = 0; b < count; ++b)
      if (SDL_JoystickGetButton(j, b)) return true;
  }
  return false;
}

// The controllers' meaning for the game, and the right stick's aim as mouse
// motion, paced by real time so it turns as fast however often the game pumps.
void SdlInput::addPad(InputState& in) {
  const uint64_t now = SDL_GetPerformanceCounter();
  // A long stall (a sleep, a wait) must not become one big jump of the aim.
  const float dt = std::min(float(double(now - padClock_) / double(SDL_GetPerformanceFrequency())), 0.05f);
  padClock_ = now;
  float aimX = 0, aimY = 0;
  for (SDL_GameController* c : controllers_) {
    const PadState pad = readPad(c);
    // mapPad adds to what copyTo already set, so pad buttons combine with the real mouse's bits
    // and with other pads. The aim speeds of all pads are summed.
    mapPad(pad, layout_, in.padKeys, in.mouseButtons);
    aimX += padAimSpeed(pad.rightX);
    aimY += padAimSpeed(pad.rightY);
  }
  const bool play = layout_ == PadLayout::Play;
  // Menus pass zero aim, so the right stick moves nothing there.
  pointer_.aim(play ? aimX : 0, play ? aimY : 0, dt);
}

void SdlInput::copyTo(InputState& in) {
  // Cleared first, so only what is held right now is reported.
  std::fill(std::begin(in.keys), std::end(in.keys), false);
  std::fill(std::begin(in.padKeys), std::end(in.padKeys), false);
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (scancodes_[s])
      if (const int code = keyCodeOf(SDL_Scancode(s))) in.keys[code] = true;
  in.mouseButtons = buttons_;
  in.padButton = padHeld();
  addPad(in);
  // in.focusLost is only ever set here, never cleared, while the internal flag resets after each
  // copy.
  if (focusLost_) in.focusLost = true;
  focusLost_ = false;
  in.minimized = minimized_;
  pointer_.copyTo(in);
}

void SdlInput::windowPointToScreen(int wx, int wy, int& sx, int& sy) const {
  int w = 0, h = 0;
  if (window_ && !x11WindowSize(window_, w, h)) SDL_GetWindowSize(window_, &w, &h);
  // The +0.5 samples the centre of the window pixel. Without a window, w and h stay 0.
  gl::windowToScreen(gl::fitScreen(w, h), float(wx) + 0.5f, float(wy) + 0.5f, sx, sy);
}

void SdlInput::setCursorVisible(bool visible) {
  if (!pointer_.setRelative(!visible)) return;
  if (!visible) {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
      // No raw motion on this display: let SDL emulate it by warping.
      SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
      SDL_SetRelativeMouseMode(SDL_TRUE);
    }
  } else {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // The position is read only while the cursor is over this window; elsewhere its coordinates do
    // not belong to it.
    if (window_ && SDL_GetMouseFocus() == window_) {
      int x = 0, y = 0;
      windowPointToScreen(wx, wy, x, y);
      pointer_.setReal(x, y);
    }
  }
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::setMousePosition(int x, int y, InputState& in) {
  pointer_.place(x, y, in);
  // While relative, the system cursor is hidden and not warped; only the pointer's own position
  // moves.
  if (pointer_.relative() || !window_) return;
  int w = 0, h = 0;
  if (!x11WindowSize(window_, w, h)) SDL_GetWindowSize(window_, &w, &h);
  int wx = 0, wy = 0;
  // The reverse of windowPointToScreen, using the same letterbox fit.
  gl::screenToWindow(gl::fitScreen(w, h), x, y, wx, wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

}  // namespace pf::sdl
