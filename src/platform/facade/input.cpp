// Held keys, mouse and the waits built on them.
#include "platform/core/base/context.h"
#include "platform/platform.h"

namespace pf {

bool keyHeld(int keyCode) {
  if (keyCode < 0 || keyCode > 255) return false;
  return context().input.keys[keyCode];
}

int mouseButtons() { return context().input.mouseButtons; }

void mousePosition(int& x, int& y) {
  x = context().input.mouseX;
  y = context().input.mouseY;
}

HeldInput heldInput() {
  const InputState& in = context().input;
  HeldInput h;
  for (size_t k = 0; k < h.keys.size(); ++k) h.keys[k] = in.keys[k];
  h.mouseX = in.mouseX;
  h.mouseY = in.mouseY;
  h.mouseButtons = in.mouseButtons;
  return h;
}

// The close request and the pad stay as the devices left them.
void setHeldInput(const HeldInput& h) {
  InputState& in = context().input;
  for (size_t k = 0; k < h.keys.size(); ++k) in.keys[k] = h.keys[k];
  in.mouseX = h.mouseX;
  in.mouseY = h.mouseY;
  in.mouseButtons = h.mouseButtons;
}

void setMousePosition(int x, int y) {
  Context& c = context();
  if (c.backend && c.started) c.backend->setMousePosition(x, y, c.input);
  c.input.mouseX = x;
  c.input.mouseY = y;
}

void setCursorVisible(bool visible) {
  Context& c = context();
  c.cursorVisible = visible;
  if (c.backend && c.started) c.backend->setCursorVisible(visible);
}

bool anyInputHeld() {
  const InputState& in = context().input;
  if (in.mouseButtons != 0 || in.padButton) return true;
  for (bool k : in.keys)
    if (k) return true;
  return false;
}

void refreshInput() {
  Context& c = context();
  if (c.backend && c.started) c.backend->refreshInput(c.input);
}

namespace {

// One 1 ms poll of a wait: real sleep on the SDL backend, clock either way.
void pollStep() {
  Context& c = context();
  if (c.backend && c.started) c.backend->sleepRealMs(1);
  advanceClock(TICKS_PER_MS);
  refreshInput();
}

bool closeRequested() {
  const Context& c = context();
  return c.closing || c.input.closeRequested || !c.started;
}

}  // namespace

bool waitForRelease() {
  refreshInput();
  while (anyInputHeld()) {
    if (closeRequested()) return false;
    pollStep();
  }
  return !closeRequested();
}

bool waitForPress() {
  refreshInput();
  while (!anyInputHeld()) {
    if (closeRequested()) return false;
    pollStep();
  }
  return true;
}

void waitForKey() {
  if (pumpMessages() != 0) return;
  while (anyInputHeld()) {
    pollStep();
    if (pumpMessages() != 0) return;
  }
  while (!anyInputHeld()) {
    pollStep();
    if (pumpMessages() != 0) return;
  }
}

}  // namespace pf
