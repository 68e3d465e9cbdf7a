// The model's figures stay finite: a quotient whose divisor is zero,
// denormal or not a number gives the caller's fallback, and so does one
// that overflows; a double taken into a float is held within the float
// range (a saved record refuses a figure that is not finite).
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

inline double Quotient(double a, double b, double siNul) {
  if (!(std::fabs(b) >= DBL_MIN)) return siNul;
  const double q = a / b;
  return std::isfinite(q) ? q : siNul;
}

inline float VersFloat(double v, float siNonFini = 0.0f) {
  if (std::isnan(v)) return siNonFini;
  return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A 32-bit integer mixer: the sample world's fixed "random" choices (each
// input bit moves about half the output bits).
inline uint32_t Melange(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352d;
  x ^= x >> 15;
  x *= 0x846ca68b;
  x ^= x >> 16;
  return x;
}
