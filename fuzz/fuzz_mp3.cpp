// libFuzzer target: our MP3 decoding (libmpg123 and the resampling to 44100
// Hz stereo) on arbitrary bytes. Must never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/audio/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::PcmBuffer pcm;
  std::string error;
  pf::decodeMp3Memory(data, size, pcm, error);
  return 0;
}
