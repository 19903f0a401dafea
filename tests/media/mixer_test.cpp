// The mixer over synthetic PCM: overlapping buffers, latched volumes, loop
// points, resume, and the end of a playback on the platform clock.
#include <cmath>
#include <memory>
#include <vector>

#include "media_fixture.h"
#include "platform/core/audio/sound_store.h"
#include "platform/core/base/context.h"
#include "platform/core/base/services.h"

namespace pf::test {
namespace {

// Left sample of frame i is value(i), right is -value(i).
template <typename F>
std::shared_ptr<const PcmBuffer> makePcm(int64_t frames, F value) {
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = 44100;
  pcm->sourceChannels = 2;
  for (int64_t i = 0; i < frames; ++i) {
    pcm->samples.push_back(value(i));
    pcm->samples.push_back(-value(i));
  }
  return pcm;
}

std::shared_ptr<const PcmBuffer> constant(int64_t frames, float v) {
  return makePcm(frames, [v](int64_t) { return v; });
}

// Ramp of 1e-4 per frame: a mixed value tells which frame was played.
constexpr float STEP = 1e-4f;
std::shared_ptr<const PcmBuffer> ramp(int64_t frames) {
  return makePcm(frames, [](int64_t i) { return float(i) * STEP; });
}

// Left channel of the next `frames` mixed frames.
std::vector<float> mixLeft(int frames) {
  std::vector<float> out(size_t(frames) * 2, 123.0f);
  mixAudio(out.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[size_t(i) * 2]);
  return left;
}

float mixOne() { return mixLeft(1)[0]; }

using Mixer = MediaPlatform;

TEST_F(Mixer, ThreeBuffersOverlapAndAFourthPlayTakesTheOldest) {
  const int s = createSoundFromPcm(ramp(1000), "ramp");
  playSound(s, PlayMode::Once, true);  // A, frame 0 at t = 0
  mixLeft(100);
  playSound(s, PlayMode::Once, true);  // B at t = 100
  mixLeft(100);
  playSound(s, PlayMode::Once, true);  // C at t = 200
  EXPECT_NEAR(mixOne(), (200 + 100 + 0) * STEP, 1e-6);
  // All three run; the fourth restarts A, the oldest: A=0, B=101, C=1.
  playSound(s, PlayMode::Once, true);
  EXPECT_NEAR(mixOne(), (0 + 101 + 1) * STEP, 1e-6);
  // B ends first: its last frame, then only A and C.
  mixLeft(897);
  EXPECT_NEAR(mixOne(), (898 + 999 + 899) * STEP, 1e-5);
  EXPECT_NEAR(mixOne(), (899 + 900) * STEP, 1e-5);
  EXPECT_EQ(backend->soundsSincePresent(), (std::vector<std::string>{"ramp", "ramp", "ramp", "ramp"}));
}

TEST_F(Mixer, EachPlaybackKeepsTheVolumeItStartedWith) {
  const int s = createSoundFromPcm(constant(1000, 0.2f), "tone");
  setSoundVolume(s, 255);
  playSound(s, PlayMode::Once, true);
  setSoundVolume(s, 64);
  playSound(s, PlayMode::Once, true);
  const float expected = 0.2f * 1.0f + 0.2f * std::sqrt(64.0f / 255.0f);
  EXPECT_NEAR(mixOne(), expected, 1e-6);
  setSoundVolume(s, 0);  // running playbacks keep their gains
  EXPECT_NEAR(mixOne(), expected, 1e-6);
  playSound(s, PlayMode::Once, true);  // a silent third
  EXPECT_NEAR(mixOne(), expected, 1e-6);
}

TEST_F(Mixer, TheSumIsClampedAndBothChannelsAreMixed) {
  const int s = createSoundFromPcm(constant(100, 0.7f), "loud");
  playSound(s, PlayMode::Once, true);
  playSound(s, PlayMode::Once, true);
  std::vector<float> out(2);
  mixAudio(out.data(), 1);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], -1.0f);
}

// A looping ramp of 1000 frames continues at the loop point, sample exact,
// across mix calls of awkward sizes.
struct LoopCase {
  int loopStartMs;
  int64_t expectedRestart;  // frame played right after the last one
};
std::ostream& operator<<(std::ostream& os, const LoopCase& c) {
  return os << "loop start " << c.loopStartMs << " ms";
}
class LoopStart : public Mixer, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopStart, ALoopContinuesAtItsStartPointWithoutAGap) {
  const int s = createSoundFromPcm(ramp(1000), "ramp");
  setSoundLoopStart(s, GetParam().loopStartMs);
  playSound(s, PlayMode::Loop, true);
  std::vector<float> played;
  while (played.size() < 2600) {
    const std::vector<float> chunk = mixLeft(333);
    played.insert(played.end(), chunk.begin(), chunk.end());
  }
  int64_t expected = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    ASSERT_NEAR(played[i], float(expected) * STEP, 1e-7) << "at mixed frame " << i;
    expected = expected == 999 ? GetParam().expectedRestart : expected + 1;
  }
  EXPECT_TRUE(soundPlaying(s));
}

INSTANTIATE_TEST_SUITE_P(Points, LoopStart,
                         ::testing::Values(LoopCase{-1, 0}, LoopCase{0, 0}, LoopCase{10, 441},
                                           LoopCase{22, 970}, LoopCase{23, 0}, LoopCase{5000, 0}));

TEST_F(Mixer, ResumeContinuesWhereTheLastStopLeftOff) {
  const int s = createSoundFromPcm(ramp(1000), "ramp");
  playSound(s, PlayMode::Loop, false);  // never stopped: from the start
  EXPECT_NEAR(mixOne(), 0.0f, 1e-7);
  mixLeft(299);
  stopSound(s);
  EXPECT_FALSE(soundPlaying(s));
  EXPECT_EQ(mixOne(), 0.0f);
  playSound(s, PlayMode::Loop, false);
  EXPECT_NEAR(mixOne(), 300 * STEP, 1e-7);
  playSound(s, PlayMode::Loop, false);  // already running: nothing changes
  EXPECT_NEAR(mixOne(), 301 * STEP, 1e-7);
  EXPECT_EQ(backend->soundsSincePresent().size(), 2u);
  // A second stop keeps the position; stopping a playback that started
  // from the beginning records that playback's position.
  stopSound(s);
  stopSound(s);
  playSound(s, PlayMode::Loop, false);
  EXPECT_NEAR(mixOne(), 302 * STEP, 1e-7);
  stopSound(s);
  playSound(s, PlayMode::Once, true);
  mixLeft(49);
  stopSound(s);
  playSound(s, PlayMode::Once, false);
  EXPECT_NEAR(mixOne(), 49 * STEP, 1e-7);
}

TEST_F(Mixer, APlaybackThatRanToItsEndResumesFromTheStart) {
  const int s = createSoundFromPcm(ramp(100), "ramp");
  playSound(s, PlayMode::Once, true);
  mixLeft(50);
  stopSound(s);
  playSound(s, PlayMode::Once, false);
  mixLeft(50);
  EXPECT_FALSE(soundPlaying(s));
  playSound(s, PlayMode::Once, false);
  EXPECT_NEAR(mixOne(), 0.0f, 1e-7);
}

// The platform clock mixes 735 frames per presented frame, so a 1 s sound
// started before a present ends with the 60th present.
TEST_F(Mixer, IsPlayingFollowsThePlatformClockToTheLastSample) {
  const int s = createSoundFromPcm(constant(44100, 0.1f), "second");
  present();
  playSound(s, PlayMode::Once, true);
  EXPECT_EQ(backend->soundsSincePresent(), std::vector<std::string>{"second"});
  for (int i = 0; i < 59; ++i) present();
  EXPECT_TRUE(soundPlaying(s));
  EXPECT_TRUE(backend->soundsSincePresent().empty());
  present();
  EXPECT_FALSE(soundPlaying(s));
}

TEST_F(Mixer, SleepsAdvanceSoundsLikePresents) {
  const int s = createSoundFromPcm(constant(4410, 0.1f), "tenth");  // 100 ms
  playSound(s, PlayMode::Once, true);
  sleepMs(99);
  EXPECT_TRUE(soundPlaying(s));
  sleepMs(1);
  EXPECT_FALSE(soundPlaying(s));
}

TEST_F(Mixer, InvalidHandlesAndEmptyPcmAreIgnored) {
  EXPECT_EQ(createSoundFromPcm(nullptr, "none"), -1);
  EXPECT_EQ(createSoundFromPcm(std::make_shared<PcmBuffer>(), "empty"), -1);
  for (int bad : {-1, 0, 7}) {
    playSound(bad, PlayMode::Loop, true);
    setSoundVolume(bad, 3);
    setSoundLoopStart(bad, 10);
    stopSound(bad);
    EXPECT_FALSE(soundPlaying(bad));
  }
  EXPECT_TRUE(backend->soundsSincePresent().empty());
  const int s = createSoundFromPcm(constant(10, 0.5f), "short");
  playSound(s, PlayMode::Loop, true);
  releaseAllMedia();
  EXPECT_FALSE(soundPlaying(s));
  EXPECT_EQ(mixOne(), 0.0f);
}

TEST_F(Mixer, OneBufferRestartsItsOnlyPlayback) {
  const int s = createSoundFromPcm(ramp(1000), "ramp", 1);
  playSound(s, PlayMode::Once, true);
  mixLeft(10);
  playSound(s, PlayMode::Once, true);
  EXPECT_NEAR(mixOne(), 0.0f, 1e-7);
}

struct GainCase {
  int volume;
  float gain;
};
std::ostream& operator<<(std::ostream& os, const GainCase& c) { return os << "volume " << c.volume; }
class GainCurve : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainCurve, VolumeMapsToDecibelsOfTheFullScale) {
  const GainCase c = GetParam();
  EXPECT_NEAR(volumeGain(c.volume), c.gain, 5e-4);
  if (c.volume > 0 && c.volume < 255) {
    EXPECT_NEAR(20.0 * std::log10(volumeGain(c.volume)), 10.0 * std::log10(c.volume / 255.0), 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GainCurve,
                         ::testing::Values(GainCase{255, 1.0f}, GainCase{0, 0.0f}, GainCase{64, 0.5010f},
                                           GainCase{128, 0.7085f}, GainCase{10, 0.1980f},
                                           GainCase{2, 0.0886f}, GainCase{-3, 0.0f}, GainCase{400, 1.0f}));

// The player's master volumes: each scales its own category only, applies
// to playbacks already running, and at 100 % leaves the mix bit for bit.
TEST_F(Mixer, MasterVolumesScaleTheirCategoryLive) {
  const int effect = createSoundFromPcm(constant(1000, 0.4f), "effect");
  const int music = createSoundFromPcm(constant(1000, 0.2f), "music");
  setSoundCategory(music, SoundCategory::Music);
  setSoundVolume(effect, 64);  // the game's own volume stays in force underneath
  playSound(effect, PlayMode::Loop, true);
  playSound(music, PlayMode::Loop, true);
  const float full = mixOne();
  EXPECT_EQ(full, 0.4f * volumeGain(64) + 0.2f);

  struct Case {
    int musicPercent, effectsPercent;
    float expected;
  };
  const Case cases[] = {
      {50, 100, 0.4f * volumeGain(64) + 0.2f * 0.25f},  // squared: half way sounds half as loud
      {100, 0, 0.2f},
      {0, 0, 0.0f},
      {-20, 300, 0.4f * volumeGain(64)},                // clamped to 0 and 100
      {100, 100, full},
  };
  for (const Case& c : cases) {
    setMasterVolume(SoundCategory::Music, c.musicPercent);
    setMasterVolume(SoundCategory::Effects, c.effectsPercent);
    EXPECT_NEAR(mixOne(), c.expected, 1e-6) << c.musicPercent << " / " << c.effectsPercent;
  }
  EXPECT_EQ(mixOne(), full);
  EXPECT_EQ(masterVolume(SoundCategory::Music), 100);
  setMasterVolume(SoundCategory::Music, 35);
  EXPECT_EQ(masterVolume(SoundCategory::Music), 35);
  // A fresh backend is the plain game again.
  installHeadless();
  EXPECT_EQ(masterVolume(SoundCategory::Music), 100);
}

// While the window is minimised the clock goes on but the playbacks hold
// their place, and continue from there once it is back.
TEST_F(Mixer, AMinimisedWindowHoldsEverySound) {
  const int s = createSoundFromPcm(ramp(4410), "tenth");  // 100 ms
  playSound(s, PlayMode::Once, true);
  sleepMs(50);
  context().input.minimized = true;
  sleepMs(500);
  EXPECT_TRUE(soundPlaying(s));
  context().input.minimized = false;
  sleepMs(10);  // the clock's 10 ms are mixed now, from frame 2205 on
  EXPECT_NEAR(mixOne(), (2205 + 441) * STEP, 1e-6);
  sleepMs(50);
  EXPECT_FALSE(soundPlaying(s));
}

}  // namespace
}  // namespace pf::test
