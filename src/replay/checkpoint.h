// The checkpoints of a replay: after every frame of play, a hash of
// everything that decides play from there on, chained over the frames so
// that each one vouches for all the frames before it too. A replayed game
// that reaches the same checkpoints is the recorded game, frame for frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dv {

// XXH64 (xxHash, 64 bits) of `size` bytes.
uint64_t xxh64(const void* data, size_t size, uint64_t seed);

class CheckpointChain {
 public:
  // After a frame of play: the chain with the game's state now added.
  uint64_t advance();
  uint64_t value() const { return chain_; }
  // What the file keeps of each frame's chain.
  static uint16_t stored(uint64_t chain) { return uint16_t(chain >> 48); }

  // The state's serialisation as hashed, for tests.
  const std::vector<uint8_t>& lastState() const { return state_; }

 private:
  uint64_t chain_ = 0;
  std::vector<uint8_t> state_;
};

// The canonical serialisation of the state of play: every field written
// explicitly, little-endian, in a fixed order (never a struct's raw bytes).
void serialisePlayState(std::vector<uint8_t>& out);

}  // namespace dv
