// The checkpoints of a replay, chained over the frames so that each one
// vouches for all the frames before it too:
//  - after every frame of play, the frame's state: the game clock, the
//    random source's position, the tank and the counters of the run;
//  - after every FULL_CHECKPOINT_INTERVAL-th frame (60: once a second), and
//    once more after the game, everything that decides play from there on: every enemy with
//    its weapons, every item, shot, bomb and cloud, the models the weapons
//    test, the random source's whole state.
// A replayed game that reaches the same checkpoints is the recorded game.
// A game frame takes some 9 to 15 us headless (median); the whole state
// takes 4 to 6 us to hash, so it is hashed once a second of play, the
// frame's state a tenth of a microsecond (bench/replay prints the figures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dv {

inline constexpr int32_t FULL_CHECKPOINT_INTERVAL = 60;

// XXH64 (xxHash, 64 bits) of `size` bytes.
uint64_t xxh64(const void* data, size_t size, uint64_t seed);

class CheckpointChain {
 public:
  explicit CheckpointChain(int32_t fullInterval = FULL_CHECKPOINT_INTERVAL) : interval_(fullInterval) {}
  // After frame `frame` (1 on) of play.
  uint64_t advance(int32_t frame);
  // After the game: everything, once more; the trailer's checkpoint.
  uint64_t finish();
  uint64_t value() const { return chain_; }
  // What the file keeps of each frame's chain.
  static uint16_t stored(uint64_t chain) { return uint16_t(chain >> 48); }

  // The size of the serialisation hashed last, for the benchmark.
  size_t lastStateBytes() const { return used_; }

 private:
  int32_t interval_;
  uint64_t chain_ = 0;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
};

// The canonical serialisations, written at the front of `buffer` (which
// only grows); they return their length. Every field is written explicitly,
// little-endian, in a fixed order (never a struct's raw bytes).
size_t serialiseFrameState(std::vector<uint8_t>& buffer);
size_t serialisePlayState(std::vector<uint8_t>& buffer);

}  // namespace dv
