#include "platform/core/audio/pcm_convert.h"

#include <algorithm>

#include "platform/core/base/context.h"

namespace pf {

namespace {

float clampSample(float s) { return std::clamp(s, -1.0f, 1.0f); }

}  // namespace

// Output frames [from, to) from the source frames around their positions;
// `total` is the stretch's length once known (the last frame is held), else
// -1. The output grows once per call: a push per sample costs several times
// the interpolation.
void PcmConverter::emit(int64_t from, int64_t to, int64_t total, std::vector<float>& out) const {
  if (to <= from) return;
  const size_t at = out.size();
  out.resize(at + size_t(to - from) * 2);
  float* dst = out.data() + at;
  const float* src = pending_.data();
  const int channels = channels_;
  for (int64_t j = from; j < to; ++j) {
    const int64_t num = j * rate_;
    int64_t i0 = num / AUDIO_RATE;
    int64_t i1 = i0 + 1;
    if (total >= 0) {
      i1 = std::min(i1, total - 1);
      i0 = std::min(i0, total - 1);
    }
    const float t = float(num % AUDIO_RATE) / float(AUDIO_RATE);
    const float* f0 = src + size_t(i0 - pendingFirst_) * size_t(channels);
    const float* f1 = src + size_t(i1 - pendingFirst_) * size_t(channels);
    const float l0 = f0[0], r0 = channels > 1 ? f0[1] : l0;
    const float l1 = f1[0], r1 = channels > 1 ? f1[1] : l1;
    *dst++ = clampSample(l0 + (l1 - l0) * t);
    *dst++ = clampSample(r0 + (r1 - r0) * t);
  }
}

void PcmConverter::add(const float* in, int64_t frames, std::vector<float>& out) {
  if (frames <= 0 || channels_ <= 0 || rate_ <= 0) return;
  if (rate_ == AUDIO_RATE) {
    // Growth by doubling keeps many pieces into one vector linear.
    const size_t at = out.size();
    out.resize(at + size_t(frames) * 2);
    float* dst = out.data() + at;
    for (int64_t i = 0; i < frames; ++i) {
      const float l = in[i * channels_];
      const float r = channels_ > 1 ? in[i * channels_ + 1] : l;
      *dst++ = clampSample(l);
      *dst++ = clampSample(r);
    }
    sourceFrames_ += frames;
    next_ += frames;
    return;
  }
  pending_.insert(pending_.end(), in, in + frames * channels_);
  sourceFrames_ += frames;
  // A frame two past the interpolation pair keeps every frame emitted here
  // below the count the finished stretch owes (rates up to 88200 Hz).
  // Frames j with j * rate / AUDIO_RATE + 2 < sourceFrames_.
  const int64_t end = ((sourceFrames_ - 2) * AUDIO_RATE + rate_ - 1) / rate_;
  if (end > next_) {
    emit(next_, end, -1, out);
    next_ = end;
  }
  const int64_t keep = next_ * rate_ / AUDIO_RATE;
  if (keep > pendingFirst_) {
    pending_.erase(pending_.begin(), pending_.begin() + (keep - pendingFirst_) * channels_);
    pendingFirst_ = keep;
  }
}

void PcmConverter::finish(std::vector<float>& out) {
  if (sourceFrames_ == 0 || rate_ == AUDIO_RATE || channels_ <= 0 || rate_ <= 0) return;
  const int64_t outFrames = std::max<int64_t>(1, sourceFrames_ * AUDIO_RATE / rate_);
  if (outFrames > next_) {
    emit(next_, outFrames, sourceFrames_, out);
    next_ = outFrames;
  }
  pending_.clear();
}

void appendAsMixerPcm(const float* in, int64_t frames, int channels, int rate, std::vector<float>& out) {
  if (frames <= 0 || channels <= 0 || rate <= 0) return;
  PcmConverter c(channels, rate);
  c.add(in, frames, out);
  c.finish(out);
}

}  // namespace pf
