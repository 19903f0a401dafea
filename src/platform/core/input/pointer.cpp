/*
 * Keeps the mouse point in one of two modes. When absolute, setReal moves it. When relative,
 * addMotion and aim add motion to an anchor. copyTo writes the point of the current mode into
 * InputState.
 */
#include "platform/core/input/pointer.h"

namespace pf {

void Pointer::reset() { *this = Pointer(); }

bool Pointer::setRelative(bool on) {
  if (on == relative_) return false;
  relative_ = on;
  if (on) {
    // Anchoring at the real pointer with zero motion keeps the point from jumping on entering
    // mouse look.
    anchorX_ = pointerX_;
    anchorY_ = pointerY_;
    motionX_ = motionY_ = 0;
  }
  return true;
}

void Pointer::addMotion(long dx, long dy) {
  motionX_ += dx;
  motionY_ += dy;
}

void Pointer::setReal(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
}

void Pointer::place(int x, int y, InputState& in) {
  if (relative_) {
    anchorX_ = x;
    anchorY_ = y;
    motionX_ = motionY_ = 0;
  } else {
    pointerX_ = x;
    pointerY_ = y;
  }
  in.mouseX = x;
  in.mouseY = y;
}

void Pointer::aim(float speedX, float speedY, float seconds) {
  if (!relative_ || (speedX == 0 && speedY == 0)) {
    carryX_ = carryY_ = 0;
    return;
  }
  carryX_ += speedX * seconds;
  carryY_ += speedY * seconds;
  // long() truncates toward zero, so each carry keeps its sign and stays within (-1, 1). Example:
  // a carry of 2.7 moves 2 pixels and keeps 0.7.
  const long stepX = long(carryX_), stepY = long(carryY_);
  carryX_ -= float(stepX);
  carryY_ -= float(stepY);
  motionX_ += stepX;
  motionY_ += stepY;
}

void Pointer::copyTo(InputState& in) const {
  if (relative_) {
    in.mouseX = anchorX_ + int(motionX_);
    in.mouseY = anchorY_ + int(motionY_);
  } else {
    in.mouseX = pointerX_;
    in.mouseY = pointerY_;
  }
}

}  // namespace pf
