#include "platform/core/audio/pcm_convert.h"

#include <algorithm>

#include "platform/core/base/context.h"

namespace pf {

namespace {

float clampSample(float s) { return std::clamp(s, -1.0f, 1.0f); }

}  // namespace

// Output frame j from the source frames around its position; `total` is
// the stretch's length once known (the last frame is held), else -1.
void PcmConverter::emit(int64_t j, int64_t total, std::vector<float>& out) const {
  const int64_t num = j * rate_;
  int64_t i0 = num / AUDIO_RATE;
  int64_t i1 = i0 + 1;
  if (total >= 0) {
    i1 = std::min(i1, total - 1);
    i0 = std::min(i0, total - 1);
  }
  const float t = float(num % AUDIO_RATE) / float(AUDIO_RATE);
  const float* f0 = &pending_[size_t(i0 - pendingFirst_) * size_t(channels_)];
  const float* f1 = &pending_[size_t(i1 - pendingFirst_) * size_t(channels_)];
  const float l0 = f0[0], r0 = channels_ > 1 ? f0[1] : l0;
  const float l1 = f1[0], r1 = channels_ > 1 ? f1[1] : l1;
  out.push_back(clampSample(l0 + (l1 - l0) * t));
  out.push_back(clampSample(r0 + (r1 - r0) * t));
}

void PcmConverter::add(const float* in, int64_t frames, std::vector<float>& out) {
  if (frames <= 0 || channels_ <= 0 || rate_ <= 0) return;
  if (rate_ == AUDIO_RATE) {
    // No reserve: pieces come many to one vector, and growth by doubling
    // keeps that linear.
    for (int64_t i = 0; i < frames; ++i) {
      const float l = in[i * channels_];
      const float r = channels_ > 1 ? in[i * channels_ + 1] : l;
      out.push_back(clampSample(l));
      out.push_back(clampSample(r));
    }
    sourceFrames_ += frames;
    next_ += frames;
    return;
  }
  pending_.insert(pending_.end(), in, in + frames * channels_);
  sourceFrames_ += frames;
  // A frame two past the interpolation pair keeps every frame emitted here
  // below the count the finished stretch owes (rates up to 88200 Hz).
  for (;;) {
    const int64_t i0 = next_ * rate_ / AUDIO_RATE;
    if (i0 + 2 >= sourceFrames_) break;
    emit(next_++, -1, out);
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
  while (next_ < outFrames) emit(next_++, sourceFrames_, out);
  pending_.clear();
}

void appendAsMixerPcm(const float* in, int64_t frames, int channels, int rate, std::vector<float>& out) {
  if (frames <= 0 || channels <= 0 || rate <= 0) return;
  PcmConverter c(channels, rate);
  c.add(in, frames, out);
  c.finish(out);
}

}  // namespace pf
