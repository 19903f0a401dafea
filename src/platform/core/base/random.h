// The one random source of the game: a seedable 32-bit Mersenne Twister.
#pragma once

#include <array>
#include <cstdint>

namespace pf {

// The engine is written out rather than taken from <random> so that its whole
// state can be saved and put back: a replay restarts the source exactly where
// a game found it. Its outputs are std::mt19937's, word for word.
class Random {
 public:
  static constexpr int STATE_WORDS = 624;

  // Everything that decides the numbers still to come, plus the counts.
  struct State {
    uint32_t seed = 5489u;                  // the last seed given
    uint64_t draws = 0;                     // upTo calls since that seed
    std::array<uint32_t, STATE_WORDS> words{};
    uint32_t index = STATE_WORDS;           // next word to temper; STATE_WORDS: twist first
    bool operator==(const State&) const = default;
  };

  explicit Random(uint32_t seed = 5489u) { this->seed(seed); }
  void seed(uint32_t s);
  // Uniform integer 0..n inclusive (n >= 0); n < 0 gives 0.
  int upTo(int n);
  uint64_t draws() const { return state_.draws; }

  const State& state() const { return state_; }
  // False (and nothing changed) when `s` cannot be a state of the engine.
  bool restore(const State& s);

 private:
  uint32_t next();  // one raw 32-bit output
  void twist();

  State state_;
};

}  // namespace pf
