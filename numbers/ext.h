// The number model of the formulas: values in the extended format (64-bit
// significand, round to nearest even), rounded to single precision once
// where they are printed. Failing arithmetic throws RunTimeError:
// square root of a negative value 5, overflow and 0/0 6, x/0 11.
#pragma once

#include "terminal/model/run_time_error.h"

namespace kalip {

class Ext {
 public:
  Ext() = default;
  // Single-precision operands and constants enter exactly.
  constexpr Ext(float f) : v_(f) {}  // NOLINT: implicit on purpose
  static Ext raw(long double v) { Ext e; e.v_ = v; return e; }
  long double value() const { return v_; }

  friend Ext operator+(Ext a, Ext b);
  friend Ext operator-(Ext a, Ext b);
  friend Ext operator*(Ext a, Ext b);
  friend Ext operator/(Ext a, Ext b);
  friend Ext operator-(Ext a);
  friend Ext sqrt(Ext a);

  // Rounds to single precision (ties to even); a magnitude beyond the single
  // range throws Overflow.
  float to_single() const;

 private:
  long double v_ = 0;
};

// `v` rounded to a 64-bit significand, ties to even. Where long double is
// the extended format this is `v` itself; where it is wider (IEEE quad in
// WebAssembly and on arm64) every result passes through it, so that each
// machine computes the same bits.
long double to_extended(long double v);

// Whether `v` becomes a finite single value when rounded to nearest: it is
// finite and below the point halfway between the largest single value and
// 2^128 (that tie rounds up, to 2^128). Only such a value may be converted
// to float at all; every conversion to single precision asks this first.
bool fits_single(long double v);

}  // namespace kalip
