// The one random source of the game: a seedable 32-bit Mersenne Twister.
#pragma once

#include <cstdint>
#include <random>

namespace pf {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void seed(uint32_t s) { engine_.seed(s); draws_ = 0; }
  // Uniform integer 0..n inclusive (n >= 0); n < 0 gives 0.
  int upTo(int n);
  uint64_t draws() const { return draws_; }

 private:
  std::mt19937 engine_;
  uint64_t draws_ = 0;
};

}  // namespace pf
