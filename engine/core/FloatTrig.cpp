// Sine and cosine: the algorithm of Arm's optimized routines (Copyright (c) 2018 Arm Ltd.,
// BSD-3-Clause), which the desktop's C library ships: a polynomial in double after one
// multiply-subtract reduction below 120, a 192-bit table of 4/pi above. The multiply-adds are fused
// exactly where the library's FMA build fuses them. Arc tangent: the classic single-precision
// fdlibm code (Copyright (C) 1993 Sun Microsystems; permission to use, copy, modify and distribute
// is granted provided this notice is kept), in float throughout. This file is built without
// floating-point contraction (sources.cmake), so each operation rounds as written.
#include "engine/core/FloatTrig.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine::trig {
namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float floatOf(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Top 12 bits of the float with the sign cleared: the exponent, for range tests.
std::uint32_t abstop12(float x) { return (bitsOf(x) >> 20) & 0x7ff; }

struct SinCosTable {
  double sign[4];             // sign of the sine in quadrants 0..3
  double hpiInv;              // 2/pi * 2^24, so the quadrant lands in bits 24..31
  double hpi;                 // pi/2
  double c0, c1, c2, c3, c4;  // cosine polynomial (negated in the second table)
  double s1, s2, s3;          // sine polynomial
};

constexpr SinCosTable kTables[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     0x1p0,
     -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5,
     -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     0x1.45F306DC9C883p+23,
     0x1.921FB54442D18p0,
     -0x1p0,
     0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5,
     0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7,
     -0x1.994eb3774cf24p-13},
};

// 4/pi to 192 bits, 8 new bits an entry.
constexpr std::uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2pi * 2^-64
constexpr float kPio4 = 0x1.921FB6p-1f;          // pi/4 as the float the range tests compare with

// x and x*x reduced to [-pi/4, pi/4]; n the quadrant. Odd n swaps the sine and cosine polynomials.
void sincosPoly(double x, double x2, const SinCosTable& p, int n, float* sinOut, float* cosOut) {
  const double x4 = x2 * x2;
  const double x3 = x2 * x;
  const double c2 = std::fma(x2, p.c4, p.c3);
  const double s1 = std::fma(x2, p.s3, p.s2);
  if (n & 1) std::swap(sinOut, cosOut);
  const double c1 = std::fma(x2, p.c1, p.c0);
  const double x5 = x3 * x2;
  const double x6 = x4 * x2;
  const double s = std::fma(x3, p.s1, x);
  const double c = std::fma(x4, p.c2, c1);
  *sinOut = static_cast<float>(std::fma(x5, s1, s));
  *cosOut = static_cast<float>(std::fma(x6, c2, c));
}

// The sine polynomial for even n, the cosine one for odd n.
float sinPoly(double x, double x2, const SinCosTable& p, int n) {
  if ((n & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = std::fma(x2, p.s3, p.s2);
    const double x7 = x3 * x2;
    const double s = std::fma(x3, p.s1, x);
    return static_cast<float>(std::fma(x7, s1, s));
  }
  const double x4 = x2 * x2;
  const double c2 = std::fma(x2, p.c4, p.c3);
  const double c1 = std::fma(x2, p.c1, p.c0);
  const double x6 = x4 * x2;
  const double c = std::fma(x4, p.c2, c1);
  return static_cast<float>(std::fma(x6, c2, c));
}

// |x| < 120: one multiply-subtract by pi/2 (accurate to 55 bits, enough there).
double reduceFast(double x, const SinCosTable& p, int* n) {
  const double r = x * p.hpiInv;
  *n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  return std::fma(-static_cast<double>(*n), p.hpi, x);
}

// Larger finite x, given as its bits: the exact 2.62-bit fixed-point remainder from the table.
double reduceLarge(std::uint32_t xi, int* n) {
  const std::uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
  const int shift = (xi >> 23) & 7;
  xi = (xi & 0xffffff) | 0x800000;
  xi <<= shift;
  std::uint64_t res0 = xi * arr[0];
  const std::uint64_t res1 = static_cast<std::uint64_t>(xi) * arr[4];
  const std::uint64_t res2 = static_cast<std::uint64_t>(xi) * arr[8];
  res0 = (res2 >> 32) | (res0 << 32);
  res0 += res1;
  const std::uint64_t quadrant = (res0 + (1ULL << 61)) >> 62;
  res0 -= quadrant << 62;
  *n = static_cast<int>(quadrant);
  return static_cast<double>(static_cast<std::int64_t>(res0)) * kPi63;
}

// The table and the reduced argument for |y| >= pi/4; false for infinities and NaN.
bool reduce(float y, double* x, int* n, const SinCosTable** p) {
  double s;
  if (abstop12(y) < abstop12(120.0f)) {
    *x = reduceFast(y, kTables[0], n);
    s = kTables[0].sign[*n & 3];
    *p = &kTables[(*n & 2) ? 1 : 0];
  } else if (abstop12(y) < abstop12(INFINITY)) {
    const std::uint32_t xi = bitsOf(y);
    const int sign = static_cast<int>(xi >> 31);
    *x = reduceLarge(xi, n);
    s = kTables[0].sign[(*n + sign) & 3];
    *p = &kTables[((*n + sign) & 2) ? 1 : 0];
  } else {
    return false;
  }
  *x *= s;
  return true;
}

constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAtanPoly[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                               9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                               4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};

float atanOf(float x) {
  const std::int32_t hx = static_cast<std::int32_t>(bitsOf(x));
  const std::int32_t ix = hx & 0x7fffffff;
  int id;
  if (ix >= 0x4c000000) {  // |x| >= 2^25
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
  }
  if (ix < 0x3ee00000) {            // |x| < 0.4375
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
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  const float* a = kAtanPoly;
  const float s1 = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
  const float s2 = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return hx < 0 ? -r : r;
}

// The sine of y, or with `cosine` its cosine: the sine a quadrant on.
float sinOrCos(float y, int cosine) {
  if (abstop12(y) < abstop12(kPio4)) {
    if (abstop12(y) < abstop12(0x1p-12f)) return cosine ? 1.0f : y;
    const double x = y;
    return sinPoly(x, x * x, kTables[0], cosine);
  }
  double x;
  int n;
  const SinCosTable* p;
  if (!reduce(y, &x, &n, &p)) return y - y;
  return sinPoly(x, x * x, *p, n ^ cosine);
}

}  // namespace

float sin(float y) { return sinOrCos(y, 0); }

float cos(float y) { return sinOrCos(y, 1); }

void sincos(float y, float* sinOut, float* cosOut) {
  if (abstop12(y) < abstop12(kPio4)) {
    if (abstop12(y) < abstop12(0x1p-12f)) {
      *sinOut = y;
      *cosOut = 1.0f;
      return;
    }
    const double x = y;
    sincosPoly(x, x * x, kTables[0], 0, sinOut, cosOut);
    return;
  }
  double x;
  int n;
  const SinCosTable* p;
  if (!reduce(y, &x, &n, &p)) {
    *sinOut = *cosOut = y - y;
    return;
  }
  sincosPoly(x, x * x, *p, n, sinOut, cosOut);
}

float atan2(float y, float x) {
  constexpr float kPio4f = 7.8539818525e-01f, kPio2 = 1.5707963705e+00f, kPi = 3.1415927410e+00f,
                  kPiLo = -8.7422776573e-08f;
  const std::int32_t hx = static_cast<std::int32_t>(bitsOf(x)), hy = static_cast<std::int32_t>(bitsOf(y));
  const std::int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;
  if (hx == 0x3f800000) return atanOf(y);
  const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2 * sign(x) + sign(y)
  if (iy == 0) return m < 2 ? y : (m == 2 ? kPi : -kPi);
  if (ix == 0) return hy < 0 ? -kPio2 : kPio2;
  if (ix == 0x7f800000) {
    if (iy == 0x7f800000) {
      const float quarter[4] = {kPio4f, -kPio4f, 3.0f * kPio4f, -3.0f * kPio4f};
      return quarter[m];
    }
    const float edge[4] = {0.0f, -0.0f, kPi, -kPi};
    return edge[m];
  }
  if (iy == 0x7f800000) return hy < 0 ? -kPio2 : kPio2;
  const std::int32_t k = (iy - ix) >> 23;
  float z;
  if (k > 60) {
    z = kPio2 + 0.5f * kPiLo;  // |y/x| > 2^60
  } else if (hx < 0 && k < -60) {
    z = 0.0f;
  } else {
    z = atanOf(std::fabs(y / x));
  }
  switch (m) {
    case 0:
      return z;
    case 1:
      return floatOf(bitsOf(z) ^ 0x80000000u);
    case 2:
      return kPi - (z - kPiLo);
    default:
      return (z - kPiLo) - kPi;
  }
}

}  // namespace engine::trig
