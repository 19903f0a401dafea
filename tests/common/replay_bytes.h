// Editing replay files in tests: after an edit the checksum is made right
// again (CRC-32 as in zip, computed here on its own), so that a test reaches
// the check it means instead of the checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace replaytest {

inline void reseal(std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return;
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i + 4 < bytes.size(); ++i) {
    c ^= bytes[i];
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  c ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
}

}  // namespace replaytest
