#include "platform/web/frame_clock.h"

namespace pf::web {

void FrameClock::reset(double nowMs) {
  startMs_ = nowMs;
  frame_ = 0;
}

// Ticks are computed from the origin each time, not summed, so the grid
// keeps exactly 60 per second over any length of play.
double FrameClock::nextTick(double nowMs) {
  ++frame_;
  double tick = startMs_ + double(frame_) * kPeriodMs;
  if (nowMs > tick + kPeriodMs * kMaxLagFrames) {
    reset(nowMs);  // far behind (a stall, a hidden tab): restart from now
    return nowMs;
  }
  return tick;
}

}  // namespace pf::web
