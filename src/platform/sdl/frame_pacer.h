// Presents at exactly 60 frames per second of a monotonic clock, whatever
// the display's refresh rate and whether vsync works. Each present waits
// for the next tick of a fixed 1/60 s grid; a frame that misses its tick
// is shown at once, and when the game has fallen several frames behind
// (a stall, a debugger) the grid restarts from now instead of bursting
// frames to catch up.
#pragma once

#include <cstdint>

namespace pf::sdl {

class FramePacer {
 public:
  // Counter units per second (SDL_GetPerformanceFrequency in play).
  explicit FramePacer(uint64_t frequency = 1);

  void reset(uint64_t now);  // the first frame is due one period from now
  // The time to wait for before showing the frame presented at `now`;
  // advances the grid. Never earlier than `now` - the caller sleeps until it.
  uint64_t deadlineFor(uint64_t now);

  uint64_t period() const { return period_; }

  // How far behind the grid may fall before it restarts.
  static constexpr int kMaxLagFrames = 3;

 private:
  uint64_t frequency_;
  uint64_t period_;
  uint64_t remainder_;   // frequency % 60, spread over the frames of a second
  uint64_t carry_ = 0;
  uint64_t next_ = 0;
  void step();
};

// The last stretch of a wait is spun out, since a sleep here ends 0.1 ms
// late at the median and 0.2-0.4 ms late at the 95th percentile
// (bench_startup --sleeps on the 2-core test machine); the rarer, longer
// delays are the scheduler's and no margin short of a frame avoids them.
constexpr uint64_t kSpinMicros = 1000;

// Nanoseconds to sleep, from `now` towards `deadline` on a counter of
// `frequency` units per second, before the spin: 0 when the deadline is
// within the spin margin or past.
uint64_t sleepBeforeSpinNs(uint64_t now, uint64_t deadline, uint64_t frequency);

// Waits on SDL's performance counter until `deadline`: one sleep to the
// spin margin, then a busy spin.
void waitUntil(uint64_t deadline);

}  // namespace pf::sdl
