// The sound card: 44100 Hz stereo float, fed with the mixer's output as the
// platform clock advances. Latency stays bounded: audio beyond ~150 ms of
// queue is dropped, and after an underrun a short cushion of silence goes
// first so the next few submissions play without gaps. Without a usable
// device the game simply runs silent.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pf::sdl {

class AudioDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kMaxQueuedMs = 150;
  static constexpr int kCushionMs = 40;

  bool open();  // false (and silent) when there is no device
  void close();
  bool isOpen() const { return device_ != 0; }

  // `frames` interleaved stereo float frames.
  void submit(const float* interleaved, int frames);

  // Frames accepted / dropped since open (diagnostics and tests).
  int64_t framesQueued() const { return queued_; }
  int64_t framesDropped() const { return dropped_; }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int64_t queued_ = 0, dropped_ = 0;
};

}  // namespace pf::sdl
