// The page's keyboard, mouse, focus and game controllers as raw input
// state. Events arrive between frames (while the game waits for the page);
// pump() and refresh() copy what they left.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/core/input/pointer.h"

namespace pf::web {

class WebInput {
 public:
  void open();
  void close();
  void pump(InputState& in) { copyTo(in); }
  void refresh(InputState& in) { copyTo(in); }
  void setCursorVisible(bool visible);
  void setMousePosition(int x, int y, InputState& in);
  void setPadLayout(PadLayout layout) { layout_ = layout; }

  // Called from the event callbacks.
  void key(const char* code, bool down);
  void mouseMove(double canvasX, double canvasY, long movementX, long movementY);
  void mouseButton(int button, bool down);
  void focusLost();
  void setHidden(bool hidden) { hidden_ = hidden; }
  bool relative() const { return pointer_.relative(); }

 private:
  void copyTo(InputState& in);
  void addPads(InputState& in);

  bool open_ = false;
  bool keys_[256] = {};
  int buttons_ = 0;
  Pointer pointer_;
  bool focusLost_ = false;
  bool hidden_ = false;
  double padClockMs_ = 0;
  PadLayout layout_ = PadLayout::Menus;
};

}  // namespace pf::web
