// The game's one random source: reproducible, in range, and the standard
// Mersenne Twister underneath (so a seed means the same game everywhere).
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/core/base/random.h"

namespace {

std::vector<int> draws(pf::Random& r, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(r.upTo(i % 7 == 0 ? 1 : 100 + i % 13));
  return out;
}

TEST(Random, SameSeedSameSequence) {
  pf::Random a(42), b(42), c(43);
  const auto first = draws(a, 2000);
  EXPECT_EQ(first, draws(b, 2000));
  EXPECT_NE(first, draws(c, 2000));
  a.seed(42);  // reseeding starts over
  EXPECT_EQ(a.draws(), 0u);
  EXPECT_EQ(draws(a, 2000), first);
  EXPECT_EQ(a.draws(), 2000u);
}

// With a range of 2^31 no output is rejected, so upTo(INT_MAX) shows the raw
// engine: the C++ standard fixes mt19937's 1st and 10000th outputs for the
// default seed 5489 (3499211612 and 4123659995).
TEST(Random, IsTheStandardMersenneTwister) {
  pf::Random r;
  EXPECT_EQ(r.upTo(INT_MAX), int(3499211612u - 2147483648u));
  for (int i = 2; i < 10000; ++i) r.upTo(INT_MAX);
  EXPECT_EQ(r.upTo(INT_MAX), int(4123659995u - 2147483648u));
}

// The draw the game made before the engine was its own: std::mt19937 with the
// same rejection sampling.
int standardUpTo(std::mt19937& e, int n) {
  if (n <= 0) {
    e();
    return 0;
  }
  const uint64_t range = uint64_t(n) + 1;
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % range);
  uint64_t v;
  do {
    v = e();
  } while (v >= limit);
  return int(v % range);
}

// The engine is our own (its state can be saved), so every draw must still be
// the one std::mt19937 gave: across seeds, past several twists, for ranges
// that reject raw outputs and ranges that do not.
TEST(Random, MatchesTheStandardEngineForAnySeed) {
  for (uint32_t seed : {0u, 1u, 7u, 5489u, 2147483648u, 4294967295u}) {
    pf::Random ours(seed);
    std::mt19937 standard(seed);
    for (int i = 0; i < 3000; ++i) {
      const int n = i % 3 == 0 ? INT_MAX : i % 3 == 1 ? 1 + i % 1000 : (1 << 30) + i;
      ASSERT_EQ(ours.upTo(n), standardUpTo(standard, n)) << "seed " << seed << " draw " << i;
    }
  }
}

// A saved state carries on exactly where the source was, also in the middle
// of a block of words and after the counts moved on; a state that no engine
// can have is refused.
TEST(Random, RestoredStateContinuesTheSequence) {
  pf::Random a(2024);
  draws(a, 777);
  const pf::Random::State saved = a.state();
  const std::vector<int> rest = draws(a, 3000);

  pf::Random b(5);
  draws(b, 10);
  ASSERT_TRUE(b.restore(saved));
  EXPECT_EQ(b.draws(), 777u);
  EXPECT_EQ(b.state().seed, 2024u);
  EXPECT_EQ(draws(b, 3000), rest);

  pf::Random::State broken = saved;
  broken.index = pf::Random::STATE_WORDS + 1;
  EXPECT_FALSE(b.restore(broken));
  EXPECT_EQ(b.draws(), 3777u);
}

// The one state the engine cannot leave draws 0 for ever; it is refused. A
// state one bit from it is a state the engine leaves (after many zeros).
TEST(Random, RefusesTheStateItCannotLeave) {
  pf::Random r(9);
  const pf::Random::State before = r.state();
  pf::Random::State stuck = before;
  stuck.words.fill(0);
  for (uint32_t first : {0u, 1u, 0x7FFFFFFFu}) {  // the twist reads only the top bit of the first word
    stuck.words[0] = first;
    EXPECT_TRUE(pf::Random::stuck(stuck)) << first;
    EXPECT_FALSE(r.restore(stuck));
    EXPECT_TRUE(r.state() == before);
  }
  for (size_t word : {0u, 1u, 623u}) {
    pf::Random::State nearly = stuck;
    nearly.words[0] = 0;
    nearly.words[word] = word == 0 ? 0x80000000u : 1u;
    EXPECT_FALSE(pf::Random::stuck(nearly)) << word;
    ASSERT_TRUE(r.restore(nearly));
    bool leftZero = false;
    for (int i = 0; i < 200000 && !leftZero; ++i) leftZero = r.upTo(1000) != 0;
    EXPECT_TRUE(leftZero) << word;
  }
}

TEST(Random, UpToStaysInRangeAndReachesBothEnds) {
  pf::Random r(7);
  for (int n : {1, 2, 5, 100, 1000}) {
    std::vector<int> seen(size_t(n) + 1, 0);
    const int total = 200 * (n + 1);
    for (int i = 0; i < total; ++i) {
      const int v = r.upTo(n);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, n);
      ++seen[size_t(v)];
    }
    EXPECT_GT(seen.front(), 0) << "n " << n;
    EXPECT_GT(seen.back(), 0) << "n " << n;
    if (n <= 5) {  // roughly uniform: each value within a third of its share
      for (int count : seen) EXPECT_NEAR(count, 200, 67) << "n " << n;
    }
  }
}

// upTo(0) and negative ranges give 0 but still take one draw, so the rest of
// the sequence does not depend on them.
TEST(Random, EmptyRangesGiveZeroAndKeepTheSequence) {
  pf::Random a(99), b(99);
  EXPECT_EQ(a.upTo(0), 0);
  EXPECT_EQ(a.upTo(-5), 0);
  b.upTo(INT_MAX);
  b.upTo(INT_MAX);
  EXPECT_EQ(a.draws(), 2u);
  EXPECT_EQ(a.upTo(INT_MAX), b.upTo(INT_MAX));
}

}  // namespace
