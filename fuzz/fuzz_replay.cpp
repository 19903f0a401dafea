// libFuzzer target: the replay reader on arbitrary bytes. Must never crash,
// hang or allocate more than the format's limits allow; whatever it accepts
// must write back to a file it reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::Replay replay;
  std::string error;
  if (!dv::decodeReplay(data, size, replay, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> again = dv::encodeReplay(replay);
  dv::Replay back;
  if (!dv::decodeReplay(again.data(), again.size(), back, error) || !(back == replay)) std::abort();
  return 0;
}
