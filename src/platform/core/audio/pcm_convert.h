// Turns decoded PCM of any rate and channel count into the mixer's format:
// interleaved stereo float at 44100 Hz.
#pragma once

#include <cstdint>
#include <vector>

namespace pf {

// The conversion of one stretch of audio with a single format, fed in
// pieces of any size: the output does not depend on how the input was cut.
// Mono is duplicated, channels past the second are dropped, other rates
// are resampled linearly (output frame j sits at source position
// j * rate / 44100, between the two source frames around it; at the end of
// the stretch the last one is held). Samples are clamped to -1..1.
class PcmConverter {
 public:
  PcmConverter(int channels, int rate) : channels_(channels), rate_(rate) {}
  // Appends to `out` every output frame that `frames` more source frames allow.
  void add(const float* in, int64_t frames, std::vector<float>& out);
  // The stretch ends: appends the output frames still owed.
  void finish(std::vector<float>& out);
  int channels() const { return channels_; }

 private:
  void emit(int64_t from, int64_t to, int64_t total, std::vector<float>& out) const;
  int channels_, rate_;
  std::vector<float> pending_;  // source frames from pendingFirst_ on, interleaved
  int64_t pendingFirst_ = 0;
  int64_t sourceFrames_ = 0;    // source frames added so far
  int64_t next_ = 0;            // next output frame
};

// The whole of one stretch at once.
void appendAsMixerPcm(const float* in, int64_t frames, int channels, int rate, std::vector<float>& out);

}  // namespace pf
