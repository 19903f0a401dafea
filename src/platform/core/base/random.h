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
  // False (and nothing changed) when `s` cannot be a state of the engine or
  // is stuck.
  bool restore(const State& s);
  // The one state the engine cannot leave: every bit the twist reads is 0
  // (the top bit of the first word and all of the others), so it draws 0
  // for ever. No seed leads there.
  static bool stuck(const State& s);

  // A draw rejects at most this many raw outputs in a row before it takes
  // the last one: a working engine rejects fewer than one output in two
  // even for the widest ranges, so the cap is never reached in a game, but
  // a crafted state cannot keep a draw spinning.
  static constexpr int MAX_REJECTIONS = 64;

 private:
  uint32_t next();  // one raw 32-bit output
  void twist();

  State state_;
};

}  // namespace pf
