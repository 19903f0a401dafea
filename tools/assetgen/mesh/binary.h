// Little-endian byte output for the binary formats.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace assetgen {

class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(char(v)); }
  void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
  void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
  void f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u32(u);
  }
  // A fixed-size text field: the bytes, a NUL if there is room, NUL padding.
  void text(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
  }
  void raw(const void* p, size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace assetgen
