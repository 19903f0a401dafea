// play-math-check [sin|cos|sincos|acos|atan2]...: compares pf::playSin, playCos,
// playAcos (every float) and playAtan2 (a hundred million pairs over the
// ranges play uses and beyond, and the special values) with the C
// library's sinf, cosf, acosf and atan2f, bit for bit (any NaN equals any
// NaN). Prints the differences; exit status 1 if there are any. On the
// desktop (glibc) they must agree everywhere: the game plays as before.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/base/play_math.h"

namespace {

float fromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

bool same(float a, float b) { return std::memcmp(&a, &b, 4) == 0 || (std::isnan(a) && std::isnan(b)); }

template <class Ours, class Theirs>
long everyFloat(const char* name, Ours ours, Theirs theirs) {
  long differ = 0;
  for (uint64_t u = 0; u < (uint64_t(1) << 32); ++u) {
    const float x = fromBits(uint32_t(u));
    const float a = ours(x), b = theirs(x);
    if (!same(a, b) && differ++ < 10) std::printf("%s(%a): ours %a, C library %a\n", name, x, a, b);
  }
  std::printf("%s: %ld of 4294967296 floats differ\n", name, differ);
  return differ;
}

long atan2Pairs() {
  long differ = 0, n = 0;
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s;
  };
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, INFINITY, -INFINITY, NAN, 1e-40f, -1e-40f, 3e38f, -3e38f};
  auto check = [&](float y, float x) {
    ++n;
    const float a = pf::playAtan2(y, x), b = std::atan2(y, x);
    if (!same(a, b) && differ++ < 10) std::printf("atan2(%a, %a): ours %a, C library %a\n", y, x, a, b);
  };
  for (float y : specials)
    for (float x : specials) check(y, x);
  for (int i = 0; i < 100000000; ++i) {
    const uint32_t kind = i % 4;
    float y, x;
    if (kind == 0) {  // any two floats
      y = fromBits(next());
      x = fromBits(next());
    } else {  // table-sized coordinates, as the aim's
      const float scale = kind == 1 ? 20000.0f : kind == 2 ? 300.0f : 2.0f;
      y = float(int32_t(next())) / 2147483648.0f * scale;
      x = float(int32_t(next())) / 2147483648.0f * scale;
    }
    check(y, x);
  }
  std::printf("atan2: %ld of %ld pairs differ\n", differ, n);
  return differ;
}

}  // namespace

int main(int argc, char** argv) {
  long differ = 0;
  for (int i = 1; i < argc || argc == 1; ++i) {
    const std::string what = argc == 1 ? "all" : argv[i];
    if (what == "sin" || what == "all") differ += everyFloat("sin", pf::playSin, [](float x) { return std::sin(x); });
    if (what == "cos" || what == "all") differ += everyFloat("cos", pf::playCos, [](float x) { return std::cos(x); });
    // The compiler turns a sine and a cosine of one angle into one sincosf call.
    if (what == "sincos" || what == "all") {
      differ += everyFloat("sincos.sin", pf::playSin, [](float x) { float s, c; ::sincosf(x, &s, &c); return s; });
      differ += everyFloat("sincos.cos", pf::playCos, [](float x) { float s, c; ::sincosf(x, &s, &c); return c; });
    }
    if (what == "acos" || what == "all") differ += everyFloat("acos", pf::playAcos, [](float x) { return std::acos(x); });
    if (what == "atan2" || what == "all") differ += atan2Pairs();
    if (argc == 1) break;
  }
  return differ ? 1 : 0;
}
