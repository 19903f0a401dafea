// Lazy loading (the real game's): pieces of a stream, music streamed and
// effects decoded in the background, all give the samples, the lengths and
// the ends of playback that a whole decode gives.
#include <cstdio>
#include <vector>

#include "media_fixture.h"
#include "platform/core/audio/mp3_decoder.h"
#include "platform/core/audio/pcm_convert.h"
#include "platform/core/audio/sound_store.h"
#include "platform/core/audio/sound_table.h"
#include "platform/core/base/context.h"
#include "platform/core/base/services.h"
#include "tone_mp3.h"

namespace pf::test {
namespace {

// The conversion written out over the whole stretch at once: output frame
// j interpolates source frames j*rate/44100 and the next, the last held.
std::vector<float> referenceConversion(const std::vector<float>& in, int channels, int rate) {
  const int64_t frames = int64_t(in.size()) / channels;
  std::vector<float> out;
  auto frame = [&](int64_t i, float& l, float& r) {
    l = in[size_t(i * channels)];
    r = channels > 1 ? in[size_t(i * channels + 1)] : l;
  };
  const int64_t outFrames = rate == AUDIO_RATE ? frames : std::max<int64_t>(1, frames * AUDIO_RATE / rate);
  for (int64_t j = 0; j < outFrames; ++j) {
    const int64_t num = j * rate;
    const int64_t i0 = std::min(num / AUDIO_RATE, frames - 1), i1 = std::min(num / AUDIO_RATE + 1, frames - 1);
    const float t = float(num % AUDIO_RATE) / float(AUDIO_RATE);
    float l0, r0, l1, r1;
    frame(i0, l0, r0);
    frame(i1, l1, r1);
    out.push_back(std::clamp(l0 + (l1 - l0) * t, -1.0f, 1.0f));
    out.push_back(std::clamp(r0 + (r1 - r0) * t, -1.0f, 1.0f));
  }
  return out;
}

TEST(PcmConverter, PiecesOfAnySizeGiveTheWholeConversion) {
  for (int rate : {22050, 32000, 44100, 48000})
    for (int channels : {1, 2}) {
      std::vector<float> in;
      const int frames = 1000 + rate / 100;  // not a whole number of output frames
      for (int i = 0; i < frames * channels; ++i) in.push_back(float((i * 7919) % 2001 - 1000) / 900.0f);
      const std::vector<float> expected = referenceConversion(in, channels, rate);
      for (int piece : {1, 2, 3, 7, 576, 1152, frames}) {
        PcmConverter c(channels, rate);
        std::vector<float> out;
        for (int at = 0; at < frames; at += piece)
          c.add(in.data() + at * channels, std::min(piece, frames - at), out);
        c.finish(out);
        ASSERT_EQ(out, expected) << rate << " Hz, " << channels << " channel(s), pieces of " << piece;
      }
    }
}

TEST(Mp3Stream, SmallReadsGiveTheWholeDecode) {
  for (int rate : {44100, 32000}) {
    const std::vector<uint8_t> mp3 = encodeTone(rate, 2, 2);
    PcmBuffer whole;
    std::string error;
    ASSERT_TRUE(decodeMp3Memory(mp3.data(), mp3.size(), whole, error)) << error;
    for (int64_t piece : {1, 735, 4096}) {
      Mp3Stream stream;
      ASSERT_TRUE(stream.open(mp3.data(), mp3.size(), error));
      std::vector<float> out;
      while (!stream.ended()) ASSERT_TRUE(stream.read(out, piece, error)) << error;
      ASSERT_EQ(out, whole.samples) << rate << " Hz, reads of " << piece;
      EXPECT_EQ(stream.sourceRate(), rate);
    }
  }
}

using LazySounds = MediaPlatform;

// What the game can observe of a sound over a run: the mixed samples and
// whether it is playing after each step.
struct Heard {
  std::vector<float> mixed;
  std::vector<bool> playing;
};

// A looping track with a loop point, stopped and resumed mid-way, and an
// effect played twice over itself, mixed in steps of odd sizes.
Heard playScript(const std::string& music, const std::string& effect) {
  Heard heard;
  const int m = loadSound(music.c_str());
  const int e = loadSound(effect.c_str());
  EXPECT_GE(m, 0);
  EXPECT_GE(e, 0);
  setSoundLoopStart(m, 1300);  // ms
  setSoundVolume(m, 200);
  playSound(m, PlayMode::Loop, true);
  std::vector<float> buffer;
  auto mix = [&](int frames) {
    buffer.assign(size_t(frames) * 2, 0.0f);
    mixAudio(buffer.data(), frames);
    heard.mixed.insert(heard.mixed.end(), buffer.begin(), buffer.end());
    heard.playing.push_back(soundPlaying(m));
    heard.playing.push_back(soundPlaying(e));
  };
  const int steps[] = {735, 1, 2047, 4096, 733, 3000};
  for (int i = 0; i < 200; ++i) {
    if (i == 10 || i == 30) playSound(e, PlayMode::Once, true);
    if (i == 40) stopSound(m);
    if (i == 45) playSound(m, PlayMode::Loop, false);  // resumes where it stopped
    mix(steps[i % 6]);
  }
  return heard;
}

TEST_F(LazySounds, StreamedMusicAndBackgroundEffectsPlayExactlyAsDecodedWhole) {
  // 3 s of music, 8 s mixed: streamed past its end, round the loop point three times.
  const std::string music = tempPath("music.mp3"), effect = tempPath("effect.mp3");
  for (const auto& [path, bytes] : {std::pair{music, encodeTone(44100, 2, 3)}, {effect, encodeTone(22050, 1)}}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const Heard whole = playScript(music, effect);
  releaseAllSounds();
  decodeSoundsLazily(true, 40000);  // the music is over this size, the effect under it
  const Heard lazy = playScript(music, effect);
  decodeSoundsLazily(false);
  ASSERT_EQ(lazy.mixed.size(), whole.mixed.size());
  for (size_t i = 0; i < whole.mixed.size(); ++i)
    ASSERT_EQ(lazy.mixed[i], whole.mixed[i]) << "sample " << i << " (frame " << i / 2 << ")";
  EXPECT_EQ(lazy.playing, whole.playing);
}

}  // namespace
}  // namespace pf::test
