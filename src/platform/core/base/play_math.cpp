// The algorithms and constants are those of glibc 2.36's float functions.
// sinf and cosf (sysdeps/ieee754/flt-32, as built for x86-64: no
// TOINT_INTRINSICS) came from Arm's optimized-routines:
//
//   Copyright (c) 2018 Arm Ltd. MIT License (the text is in LICENSE).
//
// acosf and atan2f are fdlibm's float versions:
//
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is
//   freely granted, provided that this notice is preserved.
//
// Checked over every float (sine, cosine, arc cosine) and a hundred
// million pairs (arc tangent) against the system's functions by
// tools/play-math-check.
#include "platform/core/base/play_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pf {

namespace {

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

float fromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// ---------------------------------------------------------------- sine, cosine
struct SinCos {
  double sign[4];   // of the sine in quadrants 0..3
  double hpiInv;    // 2 / pi * 2^24
  double hpi;       // pi / 2
  double c0, c1;    // cosine: c0, c1; sine s1..s3 and cosine c2..c4 in pairs
  double s1c2[2], s2c3[2], s3c4[2];
};

// The second entry computes -cos(x), for the negation for free.
constexpr SinCos kTable[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, 0x1p0, -0x1.ffffffd0c621cp-2,
     {-0x1.555545995a603p-3, 0x1.55553e1068f19p-5}, {0x1.1107605230bc4p-7, -0x1.6c087e89a359dp-10},
     {-0x1.994eb3774cf24p-13, 0x1.99343027bf8c3p-16}},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, -0x1p0, 0x1.ffffffd0c621cp-2,
     {-0x1.555545995a603p-3, -0x1.55553e1068f19p-5}, {0x1.1107605230bc4p-7, 0x1.6c087e89a359dp-10},
     {-0x1.994eb3774cf24p-13, -0x1.99343027bf8c3p-16}},
};

// 4 / pi to 192 bits, 8 new bits an entry.
constexpr uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2 pi * 2^-64
constexpr float kPio4 = 0x1.921FB6p-1f;

uint32_t abstop12(float x) { return (bitsOf(x) >> 20) & 0x7ff; }

// The sine (even n) or cosine (odd n) polynomial of x in -pi/4..pi/4.
float sinfPoly(double x, double x2, const SinCos* p, int n) {
  if ((n & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = std::fma(x2, p->s3c4[0], p->s2c3[0]);
    const double x7 = x3 * x2;
    const double s = std::fma(x3, p->s1c2[0], x);
    return float(std::fma(x7, s1, s));
  }
  const double x4 = x2 * x2;
  const double c2 = std::fma(x2, p->s3c4[1], p->s2c3[1]);
  const double c1 = std::fma(x2, p->c1, p->c0);
  const double x6 = x4 * x2;
  const double c = std::fma(x4, p->s1c2[1], c1);
  return float(std::fma(x6, c2, c));
}

// x modulo pi/2 for |x| < 120, and its quadrant.
double reduceFast(double x, const SinCos* p, int* np) {
  const double r = x * p->hpiInv;
  const int n = (int32_t(r) + 0x800000) >> 24;
  *np = n;
  return std::fma(-double(n), p->hpi, x);
}

// The same for larger |x| (xi: the float's bits), with 4/pi to 192 bits.
double reduceLarge(uint32_t xi, int* np) {
  const uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
  const int shift = (xi >> 23) & 7;
  xi = (xi & 0xffffff) | 0x800000;
  xi <<= shift;
  uint64_t res0 = uint32_t(xi * arr[0]);
  const uint64_t res1 = uint64_t(xi) * arr[4];
  const uint64_t res2 = uint64_t(xi) * arr[8];
  res0 = (res2 >> 32) | (res0 << 32);
  res0 += res1;
  const uint64_t n = (res0 + (1ULL << 61)) >> 62;
  res0 -= n << 62;
  const double x = double(int64_t(res0));
  *np = int(n);
  return x * kPi63;
}

float sinOrCos(float y, bool cosine) {
  double x = y;
  int n = 0;
  const SinCos* p = &kTable[0];
  const int odd = cosine ? 1 : 0;
  if (abstop12(y) < abstop12(kPio4)) {
    if (abstop12(y) < abstop12(0x1p-12f)) return cosine ? 1.0f : y;
    return sinfPoly(x, x * x, p, odd);
  }
  if (abstop12(y) < abstop12(120.0f)) {
    x = reduceFast(x, p, &n);
    const double s = p->sign[n & 3];
    if (n & 2) p = &kTable[1];
    return sinfPoly(x * s, x * x, p, n ^ odd);
  }
  if (abstop12(y) < abstop12(INFINITY)) {
    const uint32_t xi = bitsOf(y);
    const int sign = int(xi >> 31);
    x = reduceLarge(xi, &n);
    const double s = p->sign[(n + sign) & 3];
    if ((n + sign) & 2) p = &kTable[1];
    return sinfPoly(x * s, x * x, p, n ^ odd);
  }
  return (y - y) / (y - y);  // NaN for infinities and NaNs
}

// ---------------------------------------------------------------- arc tangent
constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAT[] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                         9.0908870101e-02f,  -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                         4.9768779427e-02f,  -3.6531571299e-02f, 1.6285819933e-02f};

float atanOf(float x) {
  const int32_t hx = int32_t(bitsOf(x));
  const int32_t ix = hx & 0x7fffffff;
  int id;
  if (ix >= 0x4c000000) {  // |x| >= 2^25
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
  }
  if (ix < 0x3ee00000) {  // |x| < 0.4375
    if (ix < 0x31000000) return x;  // |x| < 2^-29
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3f980000) {    // |x| < 1.1875
      if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {  // 11/16 <= |x| < 19/16
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < 0x401c0000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {  // 2.4375 <= |x| < 2^66
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  const float s1 = z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
  const float s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return hx < 0 ? -r : r;
}

// ---------------------------------------------------------------- arc cosine
constexpr float kPiAcos = 3.1415925026e+00f, kPio2Hi = 1.5707962513e+00f, kPio2Lo = 7.5497894159e-08f;
constexpr float pS0 = 1.6666667163e-01f, pS1 = -3.2556581497e-01f, pS2 = 2.0121252537e-01f,
                pS3 = -4.0055535734e-02f, pS4 = 7.9153501429e-04f, pS5 = 3.4793309169e-05f,
                qS1 = -2.4033949375e+00f, qS2 = 2.0209457874e+00f, qS3 = -6.8828397989e-01f,
                qS4 = 7.7038154006e-02f;

}  // namespace

float playSin(float x) { return sinOrCos(x, false); }
float playCos(float x) { return sinOrCos(x, true); }

float playAcos(float x) {
  const int32_t hx = int32_t(bitsOf(x));
  const int32_t ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return hx > 0 ? 0.0f : kPiAcos + 2.0f * kPio2Lo;  // |x| == 1
  if (ix > 0x3f800000) return (x - x) / (x - x);                            // |x| > 1: NaN
  if (ix < 0x3f000000) {                                                   // |x| < 0.5
    if (ix <= 0x32800000) return kPio2Hi + kPio2Lo;
    const float z = x * x;
    const float p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
    const float q = 1.0f + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
    const float r = p / q;
    return kPio2Hi - (x - (kPio2Lo - x * r));
  }
  if (hx < 0) {  // x < -0.5
    const float z = (1.0f + x) * 0.5f;
    const float p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
    const float q = 1.0f + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
    const float s = std::sqrt(z);
    const float r = p / q;
    const float w = r * s - kPio2Lo;
    return kPiAcos - 2.0f * (s + w);
  }
  // x > 0.5
  const float z = (1.0f - x) * 0.5f;
  const float s = std::sqrt(z);
  const float df = fromBits(bitsOf(s) & 0xfffff000);
  const float c = (z - df * df) / (s + df);
  const float p = z * (pS0 + z * (pS1 + z * (pS2 + z * (pS3 + z * (pS4 + z * pS5)))));
  const float q = 1.0f + z * (qS1 + z * (qS2 + z * (qS3 + z * qS4)));
  const float r = p / q;
  const float w = r * s + c;
  return 2.0f * (df + w);
}

float playAtan2(float y, float x) {
  constexpr float tiny = 1.0e-30f, piO4 = 7.8539818525e-01f, piO2 = 1.5707963705e+00f,
                  pi = 3.1415927410e+00f, piLo = -8.7422776573e-08f;
  const int32_t hx = int32_t(bitsOf(x)), ix = hx & 0x7fffffff;
  const int32_t hy = int32_t(bitsOf(y)), iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;  // NaN
  if (hx == 0x3f800000) return atanOf(y);                 // x == 1
  const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);      // 2 sign(x) + sign(y)
  if (iy == 0) {
    switch (m) {
      case 0:
      case 1: return y;
      case 2: return pi + tiny;
      default: return -pi - tiny;
    }
  }
  if (ix == 0) return hy < 0 ? -piO2 - tiny : piO2 + tiny;
  if (ix == 0x7f800000) {
    if (iy == 0x7f800000) {
      switch (m) {
        case 0: return piO4 + tiny;
        case 1: return -piO4 - tiny;
        case 2: return 3.0f * piO4 + tiny;
        default: return -3.0f * piO4 - tiny;
      }
    }
    switch (m) {
      case 0: return 0.0f;
      case 1: return -0.0f;
      case 2: return pi + tiny;
      default: return -pi - tiny;
    }
  }
  if (iy == 0x7f800000) return hy < 0 ? -piO2 - tiny : piO2 + tiny;
  const int32_t k = (iy - ix) >> 23;
  float z;
  if (k > 60)
    z = piO2 + 0.5f * piLo;  // |y/x| > 2^60
  else if (hx < 0 && k < -60)
    z = 0.0f;  // |y|/x < -2^60
  else
    z = atanOf(std::fabs(y / x));
  switch (m) {
    case 0: return z;
    case 1: return fromBits(bitsOf(z) ^ 0x80000000u);
    case 2: return pi - (z - piLo);
    default: return (z - piLo) - pi;
  }
}

}  // namespace pf
