#include "platform/sdl/frame_pacer.h"

#include <SDL.h>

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

void waitUntil(uint64_t deadline) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t spinWindow = frequency / 500;  // 2 ms
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const uint64_t left = deadline - now;
    if (left > spinWindow) {
      SDL_Delay(Uint32((left - spinWindow) * 1000 / frequency));
    } else {
      SDL_Delay(0);  // yields
    }
  }
}

}  // namespace pf::sdl
