// Every sound decodes at 44.1 kHz, is loud enough for the game's small
// volumes, and lasts as long as its use needs; the looping music joins
// without a jump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/asset_paths.h"
#include "platform/core/audio/mp3_decoder.h"

namespace {

using namespace assets_test;

pf::PcmBuffer decode(const std::string& file) {
  pf::PcmBuffer pcm;
  std::string error;
  EXPECT_TRUE(pf::decodeMp3File(runPath("sound/" + file), pcm, error)) << file << ": " << error;
  return pcm;
}

float seconds(const pf::PcmBuffer& p) { return float(p.frames()) / 44100.0f; }

float peak(const pf::PcmBuffer& p) {
  float m = 0;
  for (float x : p.samples) m = std::max(m, std::fabs(x));
  return m;
}

double activeRmsDb(const pf::PcmBuffer& p);

struct Expect {
  const char* file;
  float minSeconds, maxSeconds;
};
const Expect kSounds[] = {
    {"brute.mp3", 30, 60},      {"eat_it_fun.mp3", 38, 60}, {"clap.mp3", 10, 60},   {"luna.mp3", 10, 60},
    {"death.mp3", 0.7f, 1.6f},  {"shoot.mp3", 1.85f, 2.2f}, {"wheel.mp3", 1.3f, 4}, {"bomb.mp3", 0.2f, 1},
    {"hit.mp3", 0.02f, 0.3f},   {"bombexp.mp3", 1, 3},      {"missile.mp3", 0.4f, 1.5f},
    {"explode.mp3", 0.3f, 1.2f}, {"needle.mp3", 0.2f, 1.2f}, {"item.mp3", 0.2f, 1.2f},
};

TEST(AssetSounds, DecodeLoudAndLongEnough) {
  for (const Expect& e : kSounds) {
    pf::PcmBuffer p = decode(e.file);
    EXPECT_EQ(p.sourceRate, 44100) << e.file;
    EXPECT_GE(seconds(p), e.minSeconds) << e.file;
    EXPECT_LE(seconds(p), e.maxSeconds) << e.file;
    // Levelled loud (see the level test): volume 5 is about -17 dB.
    EXPECT_GT(activeRmsDb(p), -18.0) << e.file;
  }
}

// The jump from the last sample back to the loop start is no larger than the
// jumps the music makes between neighbouring samples anyway.
void expectSeamless(const std::string& file, double loopStartMs) {
  pf::PcmBuffer p = decode(file);
  ASSERT_GT(p.frames(), 44100);
  std::vector<float> steps;
  for (size_t ch = 0; ch < 2; ++ch)
    for (int64_t i = 1; i < p.frames(); ++i)
      steps.push_back(std::fabs(p.samples[size_t(i) * 2 + ch] - p.samples[size_t(i - 1) * 2 + ch]));
  std::sort(steps.begin(), steps.end());
  float typical = steps[steps.size() * 999 / 1000];
  auto loopStart = size_t(std::llround(loopStartMs * 44.1));
  for (size_t ch = 0; ch < 2; ++ch) {
    float seam = std::fabs(p.samples[loopStart * 2 + ch] - p.samples[size_t(p.frames() - 1) * 2 + ch]);
    EXPECT_LE(seam, typical) << file << " channel " << ch;
  }
}

TEST(AssetSounds, LoopingSoundsJoinSeamlessly) {
  expectSeamless("eat_it_fun.mp3", 8000);
  expectSeamless("brute.mp3", 0);
  expectSeamless("clap.mp3", 0);
  expectSeamless("luna.mp3", 0);
  expectSeamless("shoot.mp3", 0);
  expectSeamless("wheel.mp3", 300);
}

// Loudness as a player hears it: the RMS over the 10 ms blocks within 20 dB
// of the loudest block, both channels together, in dB full scale.
double activeRmsDb(const pf::PcmBuffer& p) {
  const size_t block = 441;
  std::vector<double> powers;
  for (size_t at = 0; at < size_t(p.frames()); at += block) {
    const size_t end = std::min(size_t(p.frames()), at + block);
    double sum = 0;
    for (size_t i = at * 2; i < end * 2; ++i) sum += double(p.samples[i]) * double(p.samples[i]);
    powers.push_back(sum / double((end - at) * 2));
  }
  const double gate = *std::max_element(powers.begin(), powers.end()) / 100.0;
  double sum = 0;
  int count = 0;
  for (double w : powers)
    if (w >= gate) {
      sum += w;
      ++count;
    }
  return 10.0 * std::log10(sum / count);
}

double peakDb(const pf::PcmBuffer& p) { return 20.0 * std::log10(double(peak(p))); }

const char* const kEffects[] = {"death.mp3", "shoot.mp3",   "wheel.mp3",   "bomb.mp3",   "hit.mp3",
                                "bombexp.mp3", "missile.mp3", "explode.mp3", "needle.mp3", "item.mp3"};
const char* const kMusic[] = {"brute.mp3", "eat_it_fun.mp3", "clap.mp3", "luna.mp3"};

// Before the game's own volumes: no effect stands 3 dB out of the others'
// middle, the four pieces agree within 3 dB, and nothing decodes above
// -1 dBFS (MP3 encoding adds to the peaks it was given).
TEST(AssetSounds, EffectsAndMusicAreLevelledWithHeadroom) {
  std::vector<double> effects;
  for (const char* f : kEffects) {
    pf::PcmBuffer p = decode(f);
    effects.push_back(activeRmsDb(p));
    std::printf("%-16s active RMS %6.2f dBFS, peak %6.2f dBFS\n", f, effects.back(), peakDb(p));
    EXPECT_LE(peakDb(p), -1.0) << f;
  }
  std::vector<double> sorted = effects;
  std::sort(sorted.begin(), sorted.end());
  const double median = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
  for (size_t i = 0; i < effects.size(); ++i) EXPECT_NEAR(effects[i], median, 3.0) << kEffects[i];

  std::vector<double> music;
  for (const char* f : kMusic) {
    pf::PcmBuffer p = decode(f);
    music.push_back(activeRmsDb(p));
    std::printf("%-16s active RMS %6.2f dBFS, peak %6.2f dBFS\n", f, music.back(), peakDb(p));
    EXPECT_LE(peakDb(p), -1.0) << f;
  }
  const auto [quietest, loudest] = std::minmax_element(music.begin(), music.end());
  EXPECT_LE(*loudest - *quietest, 3.0) << "music from " << *quietest << " to " << *loudest << " dBFS";
}

// The play music jumps back to 8 s: the step from its last sample to the
// loop start is no larger than the largest step between neighbouring
// samples within the 10 ms around the join (5 ms before its end, 5 ms after
// the loop start), in each channel.
TEST(AssetSounds, PlayMusicIsContinuousAcrossItsLoopJoin) {
  pf::PcmBuffer p = decode("eat_it_fun.mp3");
  const size_t start = 8 * 44100, end = size_t(p.frames()), around = 220;
  ASSERT_GT(end, start + around);
  for (size_t ch = 0; ch < 2; ++ch) {
    auto at = [&](size_t i) { return p.samples[i * 2 + ch]; };
    float largest = 0;
    for (size_t i = end - around; i + 1 < end; ++i) largest = std::max(largest, std::fabs(at(i + 1) - at(i)));
    for (size_t i = start; i < start + around; ++i) largest = std::max(largest, std::fabs(at(i + 1) - at(i)));
    const float join = std::fabs(at(start) - at(end - 1));
    std::printf("channel %zu: join %.0f, largest step around it %.0f (16-bit units)\n", ch, join * 32768, largest * 32768);
    EXPECT_LE(join, largest) << "channel " << ch;
  }
}

// The play music's loop point falls exactly on its 8-second bar line: the
// decoder returns the encoded samples without extra delay or padding.
TEST(AssetSounds, PlayMusicIsAnEightSecondIntroAndAWholeLoop) {
  pf::PcmBuffer p = decode("eat_it_fun.mp3");
  EXPECT_NEAR(double(p.frames()), 40.0 * 44100.0, 1.0);
}

}  // namespace
