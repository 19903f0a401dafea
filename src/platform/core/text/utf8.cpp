// UTF-8 decoding: each malformed sequence (bad lead, missing continuation,
// overlong form, surrogate, beyond U+10FFFF) gives one U+FFFD and decoding
// resumes at the next byte that could start a character.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/text/font.h"

namespace pf {

namespace {

constexpr uint32_t REPLACEMENT = 0xFFFD;

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length and the payload bits of a lead byte; 0 for an invalid lead.
int sequenceLength(uint8_t lead, uint32_t& bits) {
  if (lead < 0x80) { bits = lead; return 1; }
  if (lead >= 0xC2 && lead < 0xE0) { bits = lead & 0x1Fu; return 2; }
  if (lead >= 0xE0 && lead < 0xF0) { bits = lead & 0x0Fu; return 3; }
  if (lead >= 0xF0 && lead < 0xF5) { bits = lead & 0x07u; return 4; }
  return 0;
}

uint32_t minimumFor(int length) { return length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000; }

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& utf8) {
  std::vector<uint32_t> out;
  out.reserve(utf8.size());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    uint32_t cp = 0;
    const int len = sequenceLength(uint8_t(utf8[i]), cp);
    if (len == 0) {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    int used = 1;
    while (used < len && i + size_t(used) < n && isContinuation(uint8_t(utf8[i + size_t(used)]))) {
      cp = (cp << 6) | (uint8_t(utf8[i + size_t(used)]) & 0x3Fu);
      ++used;
    }
    const bool complete = used == len;
    const bool valid = complete && (len == 1 || cp >= minimumFor(len)) && cp <= 0x10FFFF &&
                       !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : REPLACEMENT);
    i += size_t(used);
  }
  return out;
}

}  // namespace pf
