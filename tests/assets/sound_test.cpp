// Every sound decodes at 44.1 kHz, is loud enough for the game's small
// volumes, and lasts as long as its use needs; the looping music joins
// without a jump.
#include <algorithm>
#include <cmath>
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
    // Normalised near full scale: volume 5 is about -17 dB.
    EXPECT_GT(peak(p), 0.7f) << e.file;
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

// The play music's loop point falls exactly on its 8-second bar line: the
// decoder returns the encoded samples without extra delay or padding.
TEST(AssetSounds, PlayMusicIsAnEightSecondIntroAndAWholeLoop) {
  pf::PcmBuffer p = decode("eat_it_fun.mp3");
  EXPECT_NEAR(double(p.frames()), 40.0 * 44100.0, 1.0);
}

}  // namespace
