// MP3 decoding: tones encoded here with libmp3lame come back at 44100 Hz
// stereo with the right length and pitch; broken files fail cleanly.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "media_fixture.h"
#include "tone_mp3.h"
#include "platform/core/audio/mp3_decoder.h"
#include "platform/core/audio/sound_store.h"

namespace pf::test {
namespace {

// The ASSERT only returns from this helper. An empty vector writes a zero-length file, and fwrite
// is skipped because data() of an empty vector may be null.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The loop counts rising zero crossings on one channel of interleaved stereo. It starts at 2 +
// channel and steps by 2, so each sample is compared with the same channel's previous sample. One
// second of a 440 Hz tone gives about 440.
int upwardZeroCrossings(const std::vector<float>& interleaved, size_t channel) {
  int count = 0;
  for (size_t i = 2 + channel; i < interleaved.size(); i += 2)
    if (interleaved[i - 2] < 0 && interleaved[i] >= 0) ++count;
  return count;
}

struct ToneCase {
  int rate;
  int channels;
};
std::ostream& operator<<(std::ostream& os, const ToneCase& c) {
  return os << c.rate << " Hz, " << c.channels << " channel(s)";
}
class Mp3Tone : public ::testing::TestWithParam<ToneCase> {};

// Whatever the source rate and channel count, the output must be one second at 44100 Hz in stereo,
// while the source format is still recorded on the buffer.
TEST_P(Mp3Tone, DecodesToOneSecondOfStereoAt44100WithThePitchKept) {
  const ToneCase c = GetParam();
  const std::vector<uint8_t> mp3 = encodeTone(c.rate, c.channels);
  PcmBuffer pcm;
  std::string error;
  ASSERT_TRUE(decodeMp3Memory(mp3.data(), mp3.size(), pcm, error)) << error;
  EXPECT_EQ(pcm.sourceRate, c.rate);
  EXPECT_EQ(pcm.sourceChannels, c.channels);
  EXPECT_EQ(pcm.frames(), 44100);  // gapless: the LAME tag trims encoder delay and padding
  double energy = 0;
  for (float s : pcm.samples) {
    ASSERT_LE(std::fabs(s), 1.0f);
    energy += double(s) * s;
  }
  // The RMS of a sine of peak A is A/√2, so this expects a sine of peak 0.5, about 0.354, within
  // 0.03.
  EXPECT_NEAR(std::sqrt(energy / double(pcm.samples.size())), 0.5 / std::sqrt(2.0), 0.03);
  // 440 crossings across 44100 output frames show that the resampling from 22050, 32000 or 48000
  // kept the pitch.
  EXPECT_NEAR(upwardZeroCrossings(pcm.samples, 0), 440, 3);
  EXPECT_NEAR(upwardZeroCrossings(pcm.samples, 1), 440, 3);
  if (c.channels == 1) {
    // A mono source must be copied bit for bit into both channels.
    for (size_t i = 0; i < pcm.samples.size(); i += 2) ASSERT_EQ(pcm.samples[i], pcm.samples[i + 1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Mp3Tone,
                         ::testing::Values(ToneCase{44100, 1}, ToneCase{44100, 2}, ToneCase{22050, 2},
                                           ToneCase{48000, 1}, ToneCase{32000, 2}));

using Mp3Files = MediaPlatform;

TEST_F(Mp3Files, ALoadedFileIsDecodedOnceAndEachLoadIsANewHandle) {
  const std::string path = tempPath("tone.mp3");
  writeFile(path, encodeTone(44100, 1));
  PcmBuffer pcm;
  std::string error;
  ASSERT_TRUE(decodeMp3File(path, pcm, error)) << error;
  // The file was decoded above as a check, and two loads of the same path must still give distinct
  // handles.
  const int a = loadSound(path.c_str());
  const int b = loadSound(path.c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  // Each handle has its own playbacks.
  playSound(b, PlayMode::Once, true);
  EXPECT_TRUE(soundPlaying(b));
  EXPECT_FALSE(soundPlaying(a));
  // A file-loaded sound is recorded under its path.
  EXPECT_EQ(backend->soundsSincePresent(), std::vector<std::string>{path});
  // The cache serves later loads even once the file is gone.
  std::remove(path.c_str());
  EXPECT_GE(loadSound(path.c_str()), 0);
  EXPECT_FALSE(decodeMp3File(path, pcm, error));
}

// A fixed seed makes the noise, and so every case, the same on each run.
std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(n);
  for (uint8_t& b : out) b = uint8_t(rng());
  return out;
}

// n is clamped to the vector's size, so a cut point past the end yields the whole copy.
std::vector<uint8_t> prefix(const std::vector<uint8_t>& v, size_t n) {
  return std::vector<uint8_t>(v.begin(), v.begin() + long(std::min(n, v.size())));
}

struct BrokenCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

TEST_F(Mp3Files, BrokenFilesGiveNoHandle) {
  const std::vector<uint8_t> tone = encodeTone(44100, 2);
  const std::string text = "ID3 this is not an mp3 at all";
  const std::vector<BrokenCase> cases = {
      {"empty", {}},
      {"random bytes", randomBytes(8192, 1)},
      {"more random bytes", randomBytes(100000, 2)},
      {"cut inside the first frame", prefix(tone, 100)},
      {"four header bytes", prefix(tone, 4)},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"sync words only", std::vector<uint8_t>(4000, 0xFF)},
  };
  // The real game loads lazily: it refuses the same files.
  for (bool lazy : {false, true})
    for (const BrokenCase& c : cases) {
      // Lazy decoding is switched on only around loadSound and off again at once, so the direct
      // decode and later tests run eagerly.
      decodeSoundsLazily(lazy);
      // Every case rewrites the same file, and writeFile replaces its contents.
      const std::string path = tempPath("broken.mp3");
      writeFile(path, c.bytes);
      EXPECT_EQ(loadSound(path.c_str()), -1) << c.name << (lazy ? ", lazily" : "");
      decodeSoundsLazily(false);
      PcmBuffer pcm;
      std::string error;
      EXPECT_FALSE(decodeMp3Memory(c.bytes.data(), c.bytes.size(), pcm, error)) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
      // A failed decode must leave the buffer without samples.
      EXPECT_TRUE(pcm.samples.empty()) << c.name;
    }
  EXPECT_EQ(loadSound(tempPath("missing.mp3").c_str()), -1);
  EXPECT_EQ(loadSound(nullptr), -1);
}

// Damaged copies of a good file: any cut point or flipped bytes decode to a
// bounded result or fail, never crash or hang.
TEST(Mp3Damage, CutsAndCorruptionsStayBounded) {
  const std::vector<uint8_t> tone = encodeTone(44100, 2);
  std::mt19937 rng(7);
  for (int trial = 0; trial < 120; ++trial) {
    // rng() % size is always below the full length, so every trial truncates the file, sometimes
    // to nothing. Then trial % 20 bytes, from 0 to 19, are overwritten with random values.
    std::vector<uint8_t> bytes = prefix(tone, size_t(rng() % tone.size()));
    for (int k = 0; k < trial % 20 && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = uint8_t(rng());
    PcmBuffer pcm;
    std::string error;
    if (decodeMp3Memory(bytes.data(), bytes.size(), pcm, error)) {
      // A decode that reports success must yield at least one frame.
      EXPECT_GT(pcm.frames(), 0);
      EXPECT_LE(pcm.frames(), 10 * 44100);  // a damaged header may claim a lower rate
    }
  }
}

}  // namespace
}  // namespace pf::test
