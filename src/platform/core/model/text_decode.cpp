#include "platform/core/model/text_decode.h"

#include <iconv.h>

#include <cerrno>

namespace pf {

namespace {

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string_view trimLineEnds(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string cp932ToUtf8(std::string_view raw) {
  raw = trimLineEnds(raw);
  if (isAscii(raw)) return std::string(raw);
  iconv_t cd = iconv_open("UTF-8", "CP932");
  // A C library without Microsoft's extension of Shift_JIS (the browser
  // build's) reads the common part of it.
  if (cd == iconv_t(-1)) cd = iconv_open("UTF-8", "SHIFT_JIS");
  if (cd == iconv_t(-1)) {
    std::string out;
    for (unsigned char c : raw) out += c < 0x80 ? char(c) : '?';
    return out;
  }
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(raw.data());
  size_t inLeft = raw.size();
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, size_t(o - buffer));
    if (r == size_t(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL (truncated tail): mark the byte and carry on.
      out += '?';
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace pf
