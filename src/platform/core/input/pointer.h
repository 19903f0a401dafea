// The game's mouse point, as both windowed backends keep it. With the cursor
// visible it is the real pointer, mapped into 640 x 480. With the cursor
// hidden (mouse look) it is the last point the game moved it to plus the raw
// motion since, so the look never stops at a window edge and does not
// depend on the window's size; the right stick's aim adds to that motion.
#pragma once

#include "platform/backend.h"

namespace pf {

class Pointer {
 public:
  void reset();
  bool relative() const { return relative_; }
  // False when it already was; entering mouse look anchors at the pointer.
  bool setRelative(bool on);
  void addMotion(long dx, long dy);
  // Where the real pointer is, in screen coordinates.
  void setReal(int x, int y);
  // The game moves the point (and the caller the real pointer, where it can).
  void place(int x, int y, InputState& in);
  // The right stick's aim, in pixels a second, over `seconds`: whole pixels
  // go to the motion, the rest carries. Only in mouse look; otherwise, or
  // when the stick rests, the carry is dropped.
  void aim(float speedX, float speedY, float seconds);
  void copyTo(InputState& in) const;

 private:
  bool relative_ = false;
  int anchorX_ = 320, anchorY_ = 240;    // screen point of the last move (mouse look)
  long motionX_ = 0, motionY_ = 0;       // raw motion since then
  int pointerX_ = 320, pointerY_ = 240;  // screen point of the real pointer
  float carryX_ = 0, carryY_ = 0;        // aim below a whole pixel
};

}  // namespace pf
