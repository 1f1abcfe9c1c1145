#include "numbers/ext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace kalip {
namespace {

// Operands pass through volatile variables so that nothing is folded at
// compile time: every operation below runs in the code under test.
float in(float f) {
  volatile float v = f;
  return v;
}

long double in_ext(long double f) {
  volatile long double v = f;
  return v;
}

int error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

struct ErrorCase {
  const char* name;
  std::function<void()> expr;
  int error;
};

TEST(ExtTest, FailingArithmeticGivesItsErrorNumber) {
  const ErrorCase cases[] = {
      {"5/0", [] { (void)(Ext(in(5)) / Ext(in(0))).to_single(); }, 11},
      {"-5/0", [] { (void)(Ext(in(-5)) / Ext(in(0))).to_single(); }, 11},
      {"5/-0", [] { (void)(Ext(in(5)) / Ext(in(-0.0f))); }, 11},
      {"tiny/0", [] { (void)(Ext(in(1e-45f)) / Ext(in(0))); }, 11},
      {"0/0", [] { (void)(Ext(in(0)) / Ext(in(0))).to_single(); }, 6},
      {"-0/0", [] { (void)(Ext(in(-0.0f)) / Ext(in(0))); }, 6},
      {"(a-a)/(b-b)", [] {
         const Ext a = in(3.5f), b = in(2);
         (void)((a - a) / (b - b));
       }, 6},
      {"sqrt(-1)", [] { (void)sqrt(Ext(in(-1))).to_single(); }, 5},
      {"sqrt(tiny negative)", [] { (void)sqrt(Ext(in(-1e-45f))); }, 5},
      {"sqrt(2-3)*0.005", [] { (void)(sqrt(Ext(in(2)) - Ext(in(3))) * Ext(in(0.005f))); }, 5},
      {"1e20*1e20 to single", [] { (void)(Ext(in(1e20f)) * Ext(in(1e20f))).to_single(); }, 6},
      {"-1e20*1e20 to single", [] { (void)(Ext(in(-1e20f)) * Ext(in(1e20f))).to_single(); }, 6},
      {"max+max to single", [] { (void)(Ext(in(FLT_MAX)) + Ext(in(FLT_MAX))).to_single(); }, 6},
      {"1/tiny to single", [] { (void)(Ext(in(1)) / Ext(in(1e-45f))).to_single(); }, 6},
      {"extended overflow", [] {
         const Ext big = Ext::raw(in_ext(LDBL_MAX));
         (void)(big * Ext(in(2)));
       }, 6},
      {"extended overflow in a sum", [] {
         const Ext big = Ext::raw(in_ext(LDBL_MAX));
         (void)(big + big);
       }, 6},
      {"extended overflow in a quotient", [] {
         const Ext big = Ext::raw(in_ext(LDBL_MAX));
         (void)(big / Ext(in(0.5f)));
       }, 6},
      {"infinite operand", [] {
         (void)(Ext::raw(in_ext(std::numeric_limits<long double>::infinity())) - Ext(in(1)));
       }, 6},
      {"NaN operand", [] {
         (void)(Ext::raw(in_ext(std::numeric_limits<long double>::quiet_NaN())) + Ext(in(1)));
       }, 6},
      {"NaN to single", [] {
         (void)Ext::raw(in_ext(std::numeric_limits<long double>::quiet_NaN())).to_single();
       }, 6},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(error_of(c.expr), c.error);
  }
}

TEST(ExtTest, ArithmeticThatPassesSilently) {
  float r = -1;
  // Underflow to 0 and to a denormal, denormal operands, inexact results.
  EXPECT_EQ(error_of([&] { r = (Ext(in(1e-30f)) * Ext(in(1e-30f))).to_single(); }), 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(error_of([&] { r = (Ext(in(1e-20f)) * Ext(in(1e-20f))).to_single(); }), 0);
  EXPECT_EQ(std::fpclassify(r), FP_SUBNORMAL);
  EXPECT_NEAR(r, 1e-40f, 1e-45f);
  EXPECT_EQ(error_of([&] { r = (Ext(in(1e-45f)) / Ext(in(4))).to_single(); }), 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(error_of([&] { r = (Ext(in(1)) / Ext(in(3))).to_single(); }), 0);
  EXPECT_EQ(r, 1.0f / 3.0f);
  // The square root of -0 is fine; 0 divided by a non-zero value too.
  EXPECT_EQ(error_of([&] { r = sqrt(Ext(in(-0.0f))).to_single(); }), 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(error_of([&] { r = (Ext(in(0)) / Ext(in(-7))).to_single(); }), 0);
  EXPECT_EQ(r, 0.0f);
  // A product beyond the single range that comes back into it is fine:
  // only the rounding to single checks the single range.
  EXPECT_EQ(error_of([&] { r = (Ext(in(1e20f)) * Ext(in(1e20f)) / Ext(in(1e30f))).to_single(); }),
            0);
  EXPECT_FLOAT_EQ(r, 1e10f);
  EXPECT_EQ(error_of([&] { r = (-Ext(in(FLT_MAX))).to_single(); }), 0);
  EXPECT_EQ(r, -FLT_MAX);
}

TEST(ExtTest, FormulaValues) {
  // sqrt(tau) * 0.005 * t, the cutting clearance, with tau 36 and t 2.
  const Ext tau = in(36), t = in(2);
  EXPECT_FLOAT_EQ((sqrt(tau) * Ext(in(0.005f)) * t).to_single(), 0.06f);
  EXPECT_EQ((Ext(in(7)) - Ext(in(10))).to_single(), -3.0f);
  EXPECT_EQ(sqrt(Ext(in(2))).to_single(), std::sqrt(2.0f));
}

TEST(ExtTest, IntermediatesKeepTheExtendedPrecision) {
  // 1 + 2^-24 + 2^-24: rounded to single at each step both sums are ties
  // that go back to 1; kept in the extended format the sum is 1 + 2^-23.
  const float half_ulp = in(std::ldexp(1.0f, -24));
  const Ext one = in(1);
  EXPECT_EQ((one + Ext(half_ulp) + Ext(half_ulp)).to_single(), 1.0f + std::ldexp(1.0f, -23));
  const float per_step = in(in(1.0f + half_ulp) + half_ulp);
  EXPECT_EQ(per_step, 1.0f);

  // The extended format has 64 significant bits, not 53: 1 + 2^-60 - 1.
  const Ext tiny = in(std::ldexp(1.0f, -60));
  EXPECT_EQ((one + tiny - one).value(), std::ldexp(1.0L, -60));
  // and no more: 2^-64 is lost next to 1.
  const Ext tinier = in(std::ldexp(1.0f, -64));
  EXPECT_EQ((one + tinier - one).value(), 0.0L);

  // The extended exponent range holds 1e40 * 1e-30 without overflow.
  EXPECT_FLOAT_EQ((Ext(in(1e20f)) * Ext(in(1e20f)) * Ext(in(1e-30f))).to_single(), 1e10f);
}

TEST(ExtTest, RoundingToSingleIsToNearestTiesToEven) {
  struct Case {
    long double v;
    float want;
  };
  const long double one = 1;
  const Case cases[] = {
      // tie between 1 (even) and 1 + 2^-23 (odd): 1
      {one + std::ldexp(1.0L, -24), 1.0f},
      // tie between 1 + 2^-23 (odd) and 1 + 2^-22 (even): the even one
      {one + 3 * std::ldexp(1.0L, -24), 1.0f + std::ldexp(1.0f, -22)},
      // just above and below a tie
      {one + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -62), 1.0f + std::ldexp(1.0f, -23)},
      {one + std::ldexp(1.0L, -24) - std::ldexp(1.0L, -63), 1.0f},
      // negative ties mirror
      {-(one + std::ldexp(1.0L, -24)), -1.0f},
      {-(one + 3 * std::ldexp(1.0L, -24)), -(1.0f + std::ldexp(1.0f, -22))},
      // 16777217 lies between 16777216 (even) and 16777218
      {16777217.0L, 16777216.0f},
      {16777219.0L, 16777220.0f},
      // the largest single value plus less than half its ulp stays finite
      {static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103) - std::ldexp(1.0L, 80), FLT_MAX},
      // denormal ties
      {std::ldexp(1.0L, -150), 0.0f},
      {3 * std::ldexp(1.0L, -150), std::ldexp(1.0f, -148)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.v)));
    EXPECT_EQ(Ext::raw(in_ext(c.v)).to_single(), c.want);
  }
  // The tie between the largest single value (odd) and 2^128 goes to 2^128,
  // which is beyond the single range.
  const long double tie = static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103);
  EXPECT_EQ(error_of([&] { (void)Ext::raw(in_ext(tie)).to_single(); }), 6);
}

// One range check for every conversion to single precision: the value is
// finite and rounds to a finite single. to_single() converts exactly those
// and fails the rest with Overflow.
TEST(ExtTest, TheSingleRangeCheckDecidesEveryConversion) {
  struct Case {
    const char* name;
    long double v;
    bool fits;
  };
  const long double max = FLT_MAX;
  const long double tie = max + std::ldexp(1.0L, 103);  // halfway to 2^128
  const long double inf = std::numeric_limits<long double>::infinity();
  const Case cases[] = {
      {"zero", 0.0L, true},
      {"the smallest denormal", std::ldexp(1.0L, -149), true},
      {"below the smallest denormal", std::ldexp(1.0L, -200), true},
      {"the largest single", max, true},
      {"just below the tie", tie - std::ldexp(1.0L, 64), true},
      {"the tie", tie, false},
      {"minus the tie", -tie, false},
      {"minus just below the tie", -(tie - std::ldexp(1.0L, 64)), true},
      {"2^128", std::ldexp(1.0L, 128), false},
      {"1e300", 1e300L, false},
      {"infinity", inf, false},
      {"minus infinity", -inf, false},
      {"NaN", std::numeric_limits<long double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long double v = in_ext(c.v);
    EXPECT_EQ(fits_single(v), c.fits);
    float r = 0;
    EXPECT_EQ(error_of([&] { r = Ext::raw(v).to_single(); }), c.fits ? 0 : 6);
    if (c.fits) {
      EXPECT_TRUE(std::isfinite(r));
    }
  }
}

}  // namespace
}  // namespace kalip
