#include "numbers/ext.h"

#include <cfloat>
#include <cmath>

namespace kalip {

namespace {

[[noreturn]] void fail(int number) { throw RunTimeError{number}; }

// Operands are finite unless raw() let something else in; a NaN operand is
// an invalid operation and an infinite one has already overflowed.
void check_operand(long double v) {
  if (!std::isfinite(v)) fail(kOverflow);
}

// A result of finite operands: NaN means an invalid operation, infinity an
// overflow. Both are "Overflow".
Ext checked(long double r) {
  if (!std::isfinite(r)) fail(kOverflow);
  return Ext::raw(to_extended(r));
}

}  // namespace

long double to_extended(long double r) {
#if LDBL_MANT_DIG > 64
  if (r == 0 || !std::isfinite(r)) return r;
  int e = 0;
  const long double m = std::frexp(r, &e);  // |m| in [0.5, 1)
  return std::ldexp(std::nearbyint(std::ldexp(m, 64)), e - 64);
#else
  return r;
#endif
}

bool fits_single(long double v) {
  static const long double kSingleLimit = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  return std::isfinite(v) && std::fabs(v) < kSingleLimit;
}

Ext operator+(Ext a, Ext b) {
  check_operand(a.v_);
  check_operand(b.v_);
  return checked(a.v_ + b.v_);
}

Ext operator-(Ext a, Ext b) {
  check_operand(a.v_);
  check_operand(b.v_);
  return checked(a.v_ - b.v_);
}

Ext operator*(Ext a, Ext b) {
  check_operand(a.v_);
  check_operand(b.v_);
  return checked(a.v_ * b.v_);
}

Ext operator/(Ext a, Ext b) {
  check_operand(a.v_);
  check_operand(b.v_);
  if (b.v_ == 0) fail(a.v_ == 0 ? kOverflow : kDivisionByZero);
  return checked(a.v_ / b.v_);
}

Ext operator-(Ext a) {
  check_operand(a.v_);
  return Ext::raw(-a.v_);
}

Ext sqrt(Ext a) {
  check_operand(a.v_);
  // -0 compares equal to 0 and has the square root -0.
  if (a.v_ < 0) fail(kIllegalFunctionCall);
  return checked(std::sqrt(a.v_));
}

float Ext::to_single() const {
  check_operand(v_);
  if (!fits_single(v_)) fail(kOverflow);
  // Rounds to nearest, ties to even, in one step.
  return static_cast<float>(v_);
}

}  // namespace kalip
