#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/letterbox.h"
#include "platform/web/key_codes.h"
#include "platform/web/pad_reader.h"

extern "C" {
double dorvane_now_ms();
void dorvane_canvas_size(int* w, int* h);
void dorvane_set_pointer_lock(int on);
}

namespace pf::web {

namespace {

WebInput* g_input = nullptr;

// Keys the browser keeps for itself (reload, its own full screen, its tools)
// reach the game but keep their default action.
bool browserKey(int code) { return code == 0x3F || code == 0x57 || code == 0x58 || code == 0; }

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!g_input) return EM_FALSE;
  const int code = keyCodeOfDomCode(e->code);
  g_input->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return browserKey(code) ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  if (g_input) g_input->mouseMove(double(e->targetX), double(e->targetY), e->movementX, e->movementY);
  return EM_FALSE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void*) {
  if (g_input) g_input->mouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  if (g_input) g_input->focusLost();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (g_input) {
    g_input->setHidden(e->hidden);
    if (e->hidden) g_input->focusLost();
  }
  return EM_FALSE;
}

}  // namespace

void WebInput::open() {
  g_input = this;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, onKey);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouseMove);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouseButton);
  // Releases count wherever the pointer is by then.
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, onMouseButton);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
  pointer_.reset();
  padClockMs_ = dorvane_now_ms();
  open_ = true;
}

void WebInput::close() {
  if (!open_) return;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  if (pointer_.relative()) dorvane_set_pointer_lock(0);
  pointer_.setRelative(false);
  g_input = nullptr;
  open_ = false;
}

// F11 and F12 are the browser's (its full screen, its tools), as they are
// the desktop backend's: they never reach the game.
void WebInput::key(const char* code, bool down) {
  const int c = keyCodeOfDomCode(code);
  if (c == KEY_F11 || c == KEY_F12) return;
  if (c > 0 && c < 256) keys_[c] = down;
}

// Canvas coordinates are CSS pixels; the letterbox is worked out in the
// canvas's drawing-buffer pixels, which the page keeps in proportion.
void WebInput::mouseMove(double canvasX, double canvasY, long movementX, long movementY) {
  if (pointer_.relative()) {
    pointer_.addMotion(movementX, movementY);
    return;
  }
  int w = 0, h = 0;
  dorvane_canvas_size(&w, &h);
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double sx = cssW > 0 ? w / cssW : 1.0, sy = cssH > 0 ? h / cssH : 1.0;
  int x = 0, y = 0;
  gl::windowToScreen(gl::fitScreen(w, h), float(canvasX * sx), float(canvasY * sy), x, y);
  pointer_.setReal(x, y);
}

void WebInput::mouseButton(int button, bool down) {
  // DOM buttons: 0 left, 1 middle, 2 right.
  const int bit = button == 0 ? MOUSE_LEFT : button == 2 ? MOUSE_RIGHT : 0;
  if (down)
    buttons_ |= bit;
  else
    buttons_ &= ~bit;
  // Pointer lock needs a click: ask again at each one while the game wants it.
  if (down && pointer_.relative()) dorvane_set_pointer_lock(1);
}

// The page gets no key releases once it lost focus: nothing stays held.
void WebInput::focusLost() {
  std::fill(std::begin(keys_), std::end(keys_), false);
  buttons_ = 0;
  focusLost_ = true;
}

void WebInput::setCursorVisible(bool visible) {
  if (pointer_.setRelative(!visible)) dorvane_set_pointer_lock(visible ? 0 : 1);
}

// The browser cannot move the real pointer: the game's point holds until
// the pointer next moves.
void WebInput::setMousePosition(int x, int y, InputState& in) { pointer_.place(x, y, in); }

void WebInput::addPads(InputState& in) {
  const double now = dorvane_now_ms();
  const float dt = std::min(float((now - padClockMs_) / 1000.0), 0.05f);
  padClockMs_ = now;
  in.padButton = false;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  float aimX = 0, aimY = 0;
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
    const PadState pad = standardPad(g.numAxes, g.axis, g.numButtons, g.digitalButton, g.analogButton);
    for (bool held : pad.buttons) in.padButton = in.padButton || held;
    mapPad(pad, layout_, in.padKeys, in.mouseButtons);
    aimX += padAimSpeed(pad.rightX);
    aimY += padAimSpeed(pad.rightY);
  }
  const bool play = layout_ == PadLayout::Play;
  pointer_.aim(play ? aimX : 0, play ? aimY : 0, dt);
}

void WebInput::copyTo(InputState& in) {
  std::copy(std::begin(keys_), std::end(keys_), std::begin(in.keys));
  std::fill(std::begin(in.padKeys), std::end(in.padKeys), false);
  in.mouseButtons = buttons_;
  addPads(in);
  if (focusLost_) in.focusLost = true;
  focusLost_ = false;
  in.minimized = hidden_;
  pointer_.copyTo(in);
}

}  // namespace pf::web
