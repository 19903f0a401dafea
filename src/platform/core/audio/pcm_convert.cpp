#include "platform/core/audio/pcm_convert.h"

#include <algorithm>

#include "platform/core/base/context.h"

namespace pf {

namespace {

float clampSample(float s) { return std::clamp(s, -1.0f, 1.0f); }

// Left and right of source frame i.
void sourceFrame(const float* in, int64_t i, int channels, float& l, float& r) {
  l = in[i * channels];
  r = channels > 1 ? in[i * channels + 1] : l;
}

}  // namespace

void appendAsMixerPcm(const float* in, int64_t frames, int channels, int rate, std::vector<float>& out) {
  if (frames <= 0 || channels <= 0 || rate <= 0) return;
  if (rate == AUDIO_RATE) {
    out.reserve(out.size() + size_t(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
      float l, r;
      sourceFrame(in, i, channels, l, r);
      out.push_back(clampSample(l));
      out.push_back(clampSample(r));
    }
    return;
  }
  // Output frame j sits at source position j * rate / 44100; interpolate
  // between the two source frames around it (the last one is held).
  const int64_t outFrames = std::max<int64_t>(1, frames * AUDIO_RATE / rate);
  out.reserve(out.size() + size_t(outFrames) * 2);
  for (int64_t j = 0; j < outFrames; ++j) {
    const int64_t num = j * rate;
    const int64_t i0 = num / AUDIO_RATE;
    const float t = float(num % AUDIO_RATE) / float(AUDIO_RATE);
    const int64_t i1 = std::min(i0 + 1, frames - 1);
    float l0, r0, l1, r1;
    sourceFrame(in, std::min(i0, frames - 1), channels, l0, r0);
    sourceFrame(in, i1, channels, l1, r1);
    out.push_back(clampSample(l0 + (l1 - l0) * t));
    out.push_back(clampSample(r0 + (r1 - r0) * t));
  }
}

}  // namespace pf
