#include "platform/sdl/frame_pacer.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace pf::sdl {

FramePacer::FramePacer(uint64_t frequency)
    : frequency_(frequency ? frequency : 1), period_(frequency_ / 60), remainder_(frequency_ % 60) {
  if (period_ == 0) period_ = 1;
}

void FramePacer::reset(uint64_t now) {
  next_ = now;
  carry_ = 0;
  step();
}

void FramePacer::step() {
  // Exactly `frequency` counts per 60 frames, with no drift from rounding.
  next_ += period_;
  carry_ += remainder_;
  if (carry_ >= 60) {
    carry_ -= 60;
    next_ += 1;
  }
}

uint64_t FramePacer::deadlineFor(uint64_t now) {
  if (now > next_ + period_ * kMaxLagFrames) {
    reset(now);  // far behind: restart the grid, show this frame now
    return now;
  }
  const uint64_t deadline = next_;
  step();
  return deadline < now ? now : deadline;
}

uint64_t sleepBeforeSpinNs(uint64_t now, uint64_t deadline, uint64_t frequency) {
  if (frequency == 0 || deadline <= now) return 0;
  const uint64_t left = deadline - now;
  // In two steps, so that a GHz counter cannot overflow the product.
  const uint64_t leftNs = left / frequency * 1000000000 + left % frequency * 1000000000 / frequency;
  return leftNs > kSpinMicros * 1000 ? leftNs - kSpinMicros * 1000 : 0;
}

// SDL_Delay takes whole milliseconds; a nanosecond sleep lands the spin
// where it should start.
void waitUntil(uint64_t deadline) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t sleepNs = sleepBeforeSpinNs(SDL_GetPerformanceCounter(), deadline, frequency);
  if (sleepNs > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleepNs));
  // A busy spin, not yields: on a loaded machine a yield can hand the core
  // to another process for its whole time slice.
  while (SDL_GetPerformanceCounter() < deadline) {
  }
}

}  // namespace pf::sdl
