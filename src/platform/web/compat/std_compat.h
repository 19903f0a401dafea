// Included before every C++ file of the browser build: what the
// toolchain's C++ library (libc++ 14) lacks of C++20 and the desktop's
// libstdc++ has.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
