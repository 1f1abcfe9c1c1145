// Every formula against the formula sheet. A sheet writes each one here in
// long double, left to right as the order of operations says, with the
// single-precision constants and one letter for each prompt, in prompt
// order. On random inputs a formula and its sheet agree to the last bit,
// and a formula fails exactly where its sheet's value is not finite.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "dies/main_menu.h"
#include "numbers/ext.h"

namespace kalip::dies {
namespace {

#if LDBL_MANT_DIG == 64
using L = long double;
#else
// Where long double is wider than the extended format, the sheet rounds
// each step as that format does, as the program's arithmetic does there.
struct L {
  long double v = 0;
  L() = default;
  L(long double x) : v(to_extended(x)) {}  // NOLINT: a sheet mixes constants in
  explicit operator long double() const { return v; }
  friend L operator+(L a, L b) { return a.v + b.v; }
  friend L operator-(L a, L b) { return a.v - b.v; }
  friend L operator*(L a, L b) { return a.v * b.v; }
  friend L operator/(L a, L b) { return a.v / b.v; }
  friend L operator-(L a) { return -a.v; }
  friend L sqrtl(L a) { return std::sqrt(a.v); }
};
#endif
using screens::Calculation;

// A formula of the sheet, called with the prompts' values in order.
struct SheetFormula {
  std::size_t arity;
  std::function<long double(std::span<const L>)> call;
};

template <class... A>
SheetFormula sheet(L (*f)(A...)) {
  return {sizeof...(A), [f](std::span<const L> v) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
              return static_cast<long double>(f(v[I]...));
            }(std::index_sequence_for<A...>{});
          }};
}

struct Line {
  const Calculation* calc;
  std::size_t value;  // which value of the result box, from 0
  SheetFormula formula;
};

// τ shear strength, t sheet thickness, a1-a5 edges, A total edge,
// P cutting force, E elastic modulus, I moment of inertia.
const Line kCutting[] = {
    {&cutting::clearance_thin, 0, sheet(+[](L tau, L t) { return sqrtl(tau) * 0.005f * t; })},
    {&cutting::clearance_thick, 0,
     sheet(+[](L tau, L t) { return (t * 0.015f - 0.000225f) * sqrtl(tau) / 2; })},
    {&cutting::cutting_force, 0, sheet(+[](L t, L a1, L a2, L a3, L a4, L a5, L A) {
       return (a1 + a2 + a3 + a4 + a5 + A) * t * 42;
     })},
    {&cutting::cutting_force, 1, sheet(+[](L t, L a1, L a2, L a3, L a4, L a5, L A) {
       return (a1 + a2 + a3 + a4 + a5 + A) * t * 42 / 5;
     })},
    {&cutting::punch_free, 0, sheet(+[](L P, L E, L I) { return sqrtl(9.859601f * E * I / P); })},
    {&cutting::punch_guided, 0,
     sheet(+[](L P, L E, L I) { return sqrtl(19.719202f * E * I / P); })},
};

// a1-a5 edges, A total edge, t sheet thickness, σ tensile strength.
const Line kBending[] = {
    {&bending::force, 0, sheet(+[](L a1, L a2, L a3, L a4, L a5, L A, L t, L sigma) {
       return (a1 + a2 + a3 + a4 + a5 + A) * 0.22f * t * sigma;
     })},
};

// h height, d diameter, t sheet thickness, σ tensile strength, a and b the
// sides, r the corner radius, c the coefficient, d1 and d2 the small and
// large (or blank and punch) diameters, p surface pressure, n crank speed,
// H stroke.
const Line kDrawing[] = {
    {&drawing::draws, 0, sheet(+[](L h, L d) { return h / (0.97f * d); })},
    {&drawing::clearance, 0, sheet(+[](L t) { return sqrtl(10 * t) * 0.07f + t; })},
    {&drawing::cylindrical, 0,
     sheet(+[](L d, L t, L sigma) { return 3.14f * d * t * sigma * 0.66f; })},
    {&drawing::rectangular, 0, sheet(+[](L a, L b, L r, L sigma, L t, L c) {
       return (2 * r * 3.14f + (a + b) * 2) * t * sigma * c;
     })},
    {&drawing::conical, 0, sheet(+[](L d1, L d2, L sigma, L t, L c) {
       return (d1 + d2) * 1.57f * t * sigma * c;
     })},
    {&drawing::blank_holder, 0,
     sheet(+[](L d1, L d2, L p) { return (d1 * d1 - d2 * d2) * 0.785f * p; })},
    {&drawing::speed, 0,
     sheet(+[](L n, L h, L H) { return sqrtl((H - h) * h) * 0.105f * n; })},
    {&drawing::blank_diameter, 0, sheet(+[](L d, L h) { return sqrtl(d * d + 4 * d * h); })},
};

// t sheet thickness, d1 the mean flanging diameter, d2 the hole, σ tensile
// strength.
const Line kFlanging[] = {
    {&flanging::force, 0, sheet(+[](L t, L d1, L d2, L sigma) {
       return (d1 - d2) * 3.4540002f * t * 0.6f * sigma;
     })},
};

// R outer radius, K coefficient, t sheet thickness, l1 and l2 the parts in
// and out of the curl, b width, r neutral-axis radius, σ tensile strength,
// α angle.
const Line kCurling[] = {
    {&curling::neutral_radius, 0, sheet(+[](L R, L K, L t) { return R - K * t; })},
    {&curling::developed_length, 0, sheet(+[](L l1, L l2) { return l1 + l2; })},
    {&curling::force, 0,
     sheet(+[](L b, L r, L t, L sigma) { return sigma / (0.9f * r * 4) * b * t * t; })},
    {&curling::entering_length, 0, sheet(+[](L r, L alpha) { return 3.14f * r * alpha / 180; })},
};

const std::span<const Line> kFamilies[] = {kCutting, kBending, kDrawing, kFlanging, kCurling};

// Typed values: most of a few digits, some tiny, some zero, some negative.
float random_input(std::mt19937& gen) {
  switch (std::uniform_int_distribution<int>(0, 9)(gen)) {
    case 0: return 0.0f;
    case 1: return std::uniform_real_distribution<float>(-1000.0f, 0.0f)(gen);
    case 2: return std::uniform_real_distribution<float>(0.0f, 1e-3f)(gen);
    default: return std::uniform_real_distribution<float>(0.0f, 1000.0f)(gen);
  }
}

TEST(FormulaSheet, EveryFormulaAgreesWithItsSheetToTheLastBit) {
  std::mt19937 gen(20261223);
  for (const auto family : kFamilies) {
    for (const Line& line : family) {
      const Calculation& calc = *line.calc;
      SCOPED_TRACE(::testing::Message() << calc.name << ", value " << line.value + 1);
      const screens::Formula formula = calc.formula(line.value);
      ASSERT_NE(formula, nullptr);
      ASSERT_EQ(line.formula.arity, calc.prompts.size()) << "one letter for each prompt";
      int differ = 0;
      int failed = 0;
      for (int trial = 0; trial < 20'000; ++trial) {
        screens::Numbers n;
        std::vector<L> letters;
        for (const screens::Prompt& p : calc.prompts) {
          n[p.target] = random_input(gen);
          letters.push_back(n[p.target]);
        }
        const long double expected = line.formula.call(letters);
        try {
          const long double got = formula(screens::Inputs{n}).value();
          if (!std::isfinite(expected) || got != expected ||
              std::signbit(got) != std::signbit(expected)) {
            if (differ++ == 0)
              ADD_FAILURE() << "got " << static_cast<double>(got) << ", the sheet gives "
                            << static_cast<double>(expected) << " for input #" << trial;
          }
        } catch (const RunTimeError&) {
          ++failed;
          if (std::isfinite(expected) && differ++ == 0)
            ADD_FAILURE() << "failed where the sheet gives " << static_cast<double>(expected);
        }
      }
      EXPECT_EQ(differ, 0);
      EXPECT_GT(20'000 - failed, 20'000 / 4) << "too few inputs the formula takes";
    }
  }
}

// No formula escapes the sheets: every value of every calculation the main
// menu reaches has its line, and every line is such a value.
TEST(FormulaSheet, EveryValueOfEveryCalculationHasItsLine) {
  using Value = std::pair<const Calculation*, std::size_t>;
  std::set<Value> on_sheets;
  for (const auto family : kFamilies)
    for (const Line& line : family) EXPECT_TRUE(on_sheets.insert({line.calc, line.value}).second);

  std::set<Value> shown;
  for (const Calculation* calc : calculations()) {
    std::size_t k = 0;
    for (const screens::ResultLine& l : calc->result_box)
      if (l.value) shown.insert({calc, k++});
  }
  EXPECT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown, on_sheets);
}

}  // namespace
}  // namespace kalip::dies
