// libFuzzer target: our MP3 decoding (libmpg123 and the resampling to 44100
// Hz stereo) on arbitrary bytes, read as the game streams music: piece by
// piece. Must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/audio/mp3_decoder.h"

namespace {

// A few kilobytes of a low-rate stream decode to seconds of sound; past a
// few MP3 frames every further one takes the same paths again and only slows
// the run. Small decoder pieces keep one call from overshooting that.
constexpr size_t MAX_OUTPUT_SAMPLES = 2048 * 2;
constexpr size_t PIECE_BYTES = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the piece size, so piece borders fall anywhere.
  const int64_t piece = 1 + int64_t(data[0]) * 37;
  pf::Mp3Stream stream(PIECE_BYTES);
  std::string error;
  if (!stream.open(data + 1, size - 1, error)) return 0;
  std::vector<float> out;
  while (!stream.ended() && out.size() < MAX_OUTPUT_SAMPLES)
    if (!stream.read(out, piece, error)) break;
  return 0;
}
