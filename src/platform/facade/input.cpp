// Held keys, mouse and the waits built on them.
#include "platform/core/base/context.h"
#include "platform/platform.h"

namespace pf {

bool keyHeld(int keyCode) {
  // 0 is no key: the code a key bound to nothing feeds.
  if (keyCode <= 0 || keyCode > 255) return false;
  const Context& c = context();
  if (c.heldKeysSet) return c.heldKeys[keyCode];
  if (c.input.padKeys[keyCode]) return true;
  if (c.keyMapIdentity) return c.input.keys[keyCode];
  for (int k = 0; k < 256; ++k)
    if (c.input.keys[k] && c.keyMap[k] == keyCode) return true;
  return false;
}

void remapKey(int physicalKey, int gameCode) {
  if (physicalKey <= 0 || physicalKey > 255 || gameCode < 0 || gameCode > 255) return;
  Context& c = context();
  if (c.keyMapIdentity) resetKeyMapOf(c);
  c.keyMap[physicalKey] = uint8_t(gameCode);
  c.keyMapIdentity = false;
}

void resetKeyMap() { resetKeyMapOf(context()); }

int heldPhysicalKey() {
  const InputState& in = context().input;
  for (int k = 1; k < 256; ++k)
    if (in.keys[k]) return k;
  return 0;
}

void setPadLayout(PadLayout layout) {
  Context& c = context();
  c.padLayout = layout;
  if (c.backend) c.backend->setPadLayout(layout);
}

int mouseButtons() { return context().input.mouseButtons; }

void mousePosition(int& x, int& y) {
  x = context().input.mouseX;
  y = context().input.mouseY;
}

// Every game code at once, as keyHeld answers for each: one pass over the
// physical keys instead of one per code.
HeldInput heldInput() {
  const Context& c = context();
  const InputState& in = c.input;
  HeldInput h;
  if (c.heldKeysSet) {
    for (size_t k = 0; k < h.keys.size(); ++k) h.keys[k] = c.heldKeys[k];
  } else {
    for (size_t k = 1; k < h.keys.size(); ++k) {
      if (in.padKeys[k]) h.keys[k] = true;
      if (!in.keys[k]) continue;
      if (c.keyMapIdentity) {
        h.keys[k] = true;
      } else if (c.keyMap[k] != 0) {
        h.keys[c.keyMap[k]] = true;
      }
    }
  }
  h.mouseX = in.mouseX;
  h.mouseY = in.mouseY;
  h.mouseButtons = in.mouseButtons;
  return h;
}

// The close request stays as the devices left it. The keys are the game's
// codes: neither the key map nor a controller stands between them and
// keyHeld until the next read of the devices.
void setHeldInput(const HeldInput& h) {
  Context& c = context();
  InputState& in = c.input;
  c.heldKeysSet = true;
  for (size_t k = 0; k < h.keys.size(); ++k) c.heldKeys[k] = h.keys[k];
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
  for (bool k : in.padKeys)
    if (k) return true;
  return false;
}

void takeInputFlags(Context& c) {
  if (!c.input.focusLost) return;
  c.focusLost = true;
  c.input.focusLost = false;
}

void refreshInput() {
  Context& c = context();
  c.heldKeysSet = false;
  if (c.backend && c.started) c.backend->refreshInput(c.input);
  takeInputFlags(c);
}

bool takeFocusLoss() {
  Context& c = context();
  const bool lost = c.focusLost;
  c.focusLost = false;
  return lost;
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
