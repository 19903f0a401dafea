// The software mixer, driven by the platform clock: every running playback
// adds its samples times its latched gain and its category's master gain,
// then the sum is clamped.
#include <algorithm>

#include "platform/core/audio/sound_table.h"
#include "platform/core/base/context.h"
#include "platform/core/base/services.h"

namespace pf {

namespace {

// Mixes up to `frames` frames of one playback into `out` and advances it.
void mixPlayback(Sound& s, Playback& p, float* out, int frames) {
  // The master volume applies live; at 1 the product is exactly p.gain.
  const float gain = p.gain * context().masterGain[int(s.category)];
  const PcmBuffer* pcm = s.data->pcm();
  int done = 0;
  while (done < frames && p.running) {
    // Whole PCM is read in place, a stream a decoded piece at a time.
    const int64_t ready = pcm ? pcm->frames() - p.position : p.cursor->available();
    const int n = int(std::min<int64_t>(frames - done, ready));
    const float* src = pcm ? pcm->samples.data() + p.position * 2 : p.cursor->samples();
    float* dst = out + int64_t(done) * 2;
    for (int i = 0; i < n * 2; ++i) dst[i] += src[i] * gain;
    done += n;
    p.position += n;
    bool ended = true;
    if (pcm) {
      ended = p.position >= pcm->frames();
    } else {
      p.cursor->advance(n);
      ended = p.cursor->available() == 0;
      if (ended) s.data->noteStreamLength(p.position);
    }
    if (!ended) continue;
    if (p.loop && p.position > 0) {
      p.position = loopStartFrame(s, p.position);
      if (!pcm) p.cursor = cursorAt(s, p.position);
    } else {
      // Ran to its end: a later resume starts from the beginning.
      p.running = false;
      p.position = 0;
      p.cursor.reset();
      s.resumePosition = 0;
      s.resumeCursor.reset();
    }
  }
}

}  // namespace

void mixAudio(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + int64_t(frames) * 2, 0.0f);
  for (Sound& s : soundTable())
    for (Playback& p : s.slots)
      if (p.running) mixPlayback(s, p, out, frames);
  for (int64_t i = 0; i < int64_t(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace pf
