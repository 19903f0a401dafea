// Turns decoded PCM of any rate and channel count into the mixer's format:
// interleaved stereo float at 44100 Hz.
#pragma once

#include <cstdint>
#include <vector>

namespace pf {

// Appends `frames` frames of interleaved `channels`-channel audio at `rate`
// to `out` as stereo at 44100 Hz: mono is duplicated, channels past the
// second are dropped, other rates are resampled linearly. Samples are
// clamped to -1..1.
void appendAsMixerPcm(const float* in, int64_t frames, int channels, int rate, std::vector<float>& out);

}  // namespace pf
