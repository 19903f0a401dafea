// The browser's side of the 60 Hz grid. Game logic runs one update per
// present(), so the game keeps exactly 60 updates per second of real time
// only if presents are released on a fixed grid of performance.now(),
// whatever the display's refresh (60, 120, 144 Hz, or none while hidden).
// A present is released at the first animation frame at or after its tick,
// less a margin that absorbs the jitter of a display running at exactly
// 60 Hz (whose frames would otherwise fall a hair before each tick and be
// skipped every other time). Late frames are released at once and the grid
// holds, so the next ones catch up (without waiting for the display at all
// when a whole frame late); more than a few frames behind, it restarts
// from now. Pure arithmetic, unit-tested.
#pragma once

#include <cstdint>

namespace pf::web {

class FrameClock {
 public:
  static constexpr double kPeriodMs = 1000.0 / 60.0;
  static constexpr double kMarginMs = 2.0;
  static constexpr int kMaxLagFrames = 3;

  void reset(double nowMs);
  // The tick the present at `nowMs` belongs to; advances the grid. A frame
  // whose release time (tick - margin) has passed is due at once.
  double nextTick(double nowMs);
  // Whether a frame waiting for `tick` may be shown at `nowMs`.
  static bool due(double tick, double nowMs) { return nowMs >= tick - kMarginMs; }
  // A whole frame late: the update after it should run without waiting.
  static bool catchingUp(double tick, double nowMs) { return nowMs >= tick + kPeriodMs; }
  // Catching up never keeps the page from showing a frame for longer.
  static constexpr double kMaxUnshownMs = 50.0;

 private:
  int64_t frame_ = 0;   // frames since the grid started
  double startMs_ = 0;  // the grid's origin: tick n is start + n * period
};

}  // namespace pf::web
