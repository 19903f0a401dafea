// Bounds-checked little-endian reading of a memory buffer. Every read checks
// the bytes left first; a failed read sets the sticky `failed` flag and
// yields zeros, so parsers can read a record and test once.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/base/math.h"

namespace pf {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t remaining() const { return failed_ ? 0 : size_ - pos_; }
  size_t position() const { return pos_; }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  // True when `count` records of `recordSize` bytes fit in what is left;
  // guards every count read from a file before anything is reserved.
  bool fits(uint64_t count, uint64_t recordSize) const {
    if (failed_) return false;
    if (recordSize == 0) return true;
    return count <= uint64_t(size_ - pos_) / recordSize;
  }

  const uint8_t* take(size_t n) {
    if (failed_ || n > size_ - pos_) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  void skip(size_t n) { take(n); }

  uint8_t u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
  }
  uint16_t u16() {
    const uint8_t* p = take(2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
  }
  uint32_t u32() {
    const uint8_t* p = take(4);
    return p ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24) : 0;
  }
  float f32() {
    uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // A float that must be finite: NaN or infinity marks the file as broken.
  float finite() {
    float f = f32();
    if (!std::isfinite(f)) {
      failed_ = true;
      return 0.0f;
    }
    return f;
  }
  Vec3 vec3() {
    float x = finite(), y = finite(), z = finite();
    return {x, y, z};
  }
  // A fixed-size text field, cut at its first NUL (raw bytes, usually CP932).
  std::string text(size_t fieldSize) {
    const uint8_t* p = take(fieldSize);
    if (!p) return {};
    size_t n = 0;
    while (n < fieldSize && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace pf
