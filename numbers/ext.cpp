#include "numbers/ext.h"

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
  return Ext::raw(r);
}

}  // namespace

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
  // The conversion rounds to nearest, ties to even, in one step; a finite
  // value that becomes infinite lies beyond the single range.
  const float f = static_cast<float>(v_);
  if (std::isinf(f)) fail(kOverflow);
  return f;
}

}  // namespace kalip
