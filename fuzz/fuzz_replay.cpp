// libFuzzer target: the replay reader on arbitrary bytes. Must never crash,
// hang or allocate more than the format's limits allow; whatever it accepts
// must write back to a file it reads as the same replay.
//
// The checksum keeps mutated bytes from ever reaching the state block, so
// each input is also read as a state block behind a right checksum: the
// random source's 624 words and position, and a model placement. A state
// the reader accepts must let a game draw its numbers: the draws that
// repeat until they are not 0 end within their bound whatever the words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_movement.h"
#include "platform/platform.h"
#include "replay/replay.h"
#include "weapons/missiles.h"

namespace {

void readAsFile(const uint8_t* data, size_t size) {
  dv::Replay replay;
  std::string error;
  if (!dv::decodeReplay(data, size, replay, error)) {
    if (error.empty()) std::abort();
    return;
  }
  const std::vector<uint8_t> again = dv::encodeReplay(replay);
  dv::Replay back;
  if (!dv::decodeReplay(again.data(), again.size(), back, error) || !(back == replay)) std::abort();
}

uint32_t word(const uint8_t* data, size_t size, size_t at) {
  uint32_t w = 0;
  for (size_t i = 0; i < 4; ++i) w |= uint32_t(at + i < size ? data[at + i] : 0) << (8 * i);
  return w;
}

float number(const uint8_t* data, size_t size, size_t at) {
  const uint32_t w = word(data, size, at);
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

void readAsStateBlock(const uint8_t* data, size_t size) {
  dv::Replay r;
  r.mode = data[0] % 4;
  pf::RandomState& random = r.start.random;
  // Words past the input's end are 0: short inputs make states near the
  // stuck one, which draw zeros for a long while.
  for (size_t i = 0; i < random.words.size(); ++i) random.words[i] = word(data, size, 1 + 4 * i);
  random.index = word(data, size, size >= 4 ? size - 4 : 0) % (pf::Random::STATE_WORDS + 2);
  pf::ModelPlacement p;
  p.useAxes = data[0] & 0x10;
  p.collisionReady = data[0] & 0x20;
  p.axisZ = {number(data, size, 5), number(data, size, 9), number(data, size, 13)};
  p.collisionAt.m[3][0] = number(data, size, 17);
  r.start.models.push_back({uint16_t(data[0] % 45), uint8_t((data[0] >> 6) % 4), p});
  r.frames.resize(1);
  r.checkpoints.resize(1);

  const std::vector<uint8_t> bytes = dv::encodeReplay(r);
  dv::Replay read;
  std::string error;
  const bool accepted = dv::decodeReplay(bytes.data(), bytes.size(), read, error);
  const bool possible = random.index <= uint32_t(pf::Random::STATE_WORDS) && !pf::Random::stuck(random);
  if (!accepted) {
    if (error.empty()) std::abort();
    // An impossible random state is refused as such, never let through.
    if (!possible && error.find("random source") == std::string::npos) std::abort();
    return;
  }
  if (!possible || !(read.start.random == random)) std::abort();
  if (!pf::setRandomState(read.start.random)) std::abort();

  // The draws a game makes of such a state end, each within its bound.
  for (int k = 0; k < 16; ++k) {
    uint64_t before = pf::randomState().draws;
    dv::randomHorizontal(1 + k % 40);
    if (pf::randomState().draws - before > uint64_t(4 * dv::LATTICE_TRIES)) std::abort();
    before = pf::randomState().draws;
    dv::randomVector(1 + k % 30);
    if (pf::randomState().draws - before > uint64_t(6 * dv::LATTICE_TRIES)) std::abort();
    before = pf::randomState().draws;
    const int n = pf::randomInt(k * 977);
    if (pf::randomState().draws - before != 1 || n < 0 || n > k * 977) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readAsFile(data, size);
  if (size > 0) readAsStateBlock(data, size);
  return 0;
}
