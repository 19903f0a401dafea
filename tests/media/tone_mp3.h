// MP3 fixtures encoded with libmp3lame for the media tests.
#pragma once

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace pf::test {

// `seconds` of a 440 Hz sine at amplitude 0.5, encoded at `rate` with the
// tag that carries the gapless lengths.
inline std::vector<uint8_t> encodeTone(int rate, int channels, int seconds = 1) {
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, channels);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 128);
  lame_set_quality(lame, 5);
  EXPECT_GE(lame_init_params(lame), 0);
  const int frames = rate * seconds;
  std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    left[size_t(i)] = 0.5f * std::sin(2 * 3.14159265f * 440.0f * float(i) / float(rate));
    right[size_t(i)] = left[size_t(i)];
  }
  std::vector<uint8_t> mp3(size_t(frames) * 2 + 16384);
  int n = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, mp3.data(), int(mp3.size()));
  EXPECT_GE(n, 0);
  const int flushed = lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
  EXPECT_GE(flushed, 0);
  mp3.resize(size_t(n + flushed));
  // The first frame is a placeholder for the tag that carries the gapless lengths.
  uint8_t tag[4096];
  const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
  lame_close(lame);
  return mp3;
}

}  // namespace pf::test
