/*
 * Implements the 32-bit Mersenne Twister over a State that the class can hand out and take back.
 * seed fills the 624 words, next tempers one word and twists them all once each has been used, and
 * upTo turns raw outputs into a bounded integer.
 */
#include "platform/core/base/random.h"

#include <cstddef>

namespace pf {

namespace {

constexpr int N = Random::STATE_WORDS;
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER = 0x80000000u;
constexpr uint32_t LOWER = 0x7fffffffu;

uint32_t mix(uint32_t upper, uint32_t lower, uint32_t shifted) {
  const uint32_t y = (upper & UPPER) | (lower & LOWER);
  return shifted ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

}  // namespace

void Random::seed(uint32_t s) {
  state_.seed = s;
  state_.draws = 0;
  state_.words[0] = s;
  for (uint32_t i = 1; i < uint32_t(N); ++i) {
    const uint32_t prev = state_.words[i - 1];
    state_.words[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
  state_.index = N;
}

void Random::twist() {
  auto& x = state_.words;
  int i = 0;
  // The first N - M words read ahead at i + M. The rest wrap to i + M - N, reading words this pass
  // has already replaced. The last word pairs with the new word 0.
  for (; i < N - M; ++i) x[size_t(i)] = mix(x[size_t(i)], x[size_t(i + 1)], x[size_t(i + M)]);
  for (; i < N - 1; ++i) x[size_t(i)] = mix(x[size_t(i)], x[size_t(i + 1)], x[size_t(i + M - N)]);
  x[N - 1] = mix(x[N - 1], x[0], x[M - 1]);
  state_.index = 0;
}

uint32_t Random::next() {
  if (state_.index >= uint32_t(N)) twist();
  uint32_t y = state_.words[state_.index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

bool Random::stuck(const State& s) {
  if (s.words[0] & UPPER) return false;
  for (int i = 1; i < N; ++i)
    if (s.words[size_t(i)] != 0) return false;
  return true;
}

bool Random::restore(const State& s) {
  // An index above N would read past the words.
  if (s.index > uint32_t(N) || stuck(s)) return false;
  state_ = s;
  return true;
}

int Random::upTo(int n) {
  ++state_.draws;
  if (n <= 0) {
    next();  // keep the draw count and the sequence independent of n
    return 0;
  }
  // Rejection sampling on raw 32-bit outputs: portable across standard
  // libraries, unlike std::uniform_int_distribution.
  const uint64_t range = uint64_t(n) + 1;
  // limit is the largest multiple of range that fits in 2^32, so v % range is uniform; for n = 5,
  // range is 6, 2^32 % 6 = 4 and limit = 2^32 - 4.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % range);
  uint64_t v = next();
  for (int rejected = 0; v >= limit && rejected < MAX_REJECTIONS; ++rejected) v = next();
  return int(v % range);
}

}  // namespace pf
