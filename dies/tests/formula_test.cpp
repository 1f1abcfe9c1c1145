// Every formula of every family, fed through its own prompts: values in prompt order go into the numbers the
// prompts write, and the printed text (or the run-time error) comes out.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "terminal/model/run_time_error.h"
#include "numbers/number.h"
#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"

namespace kalip::dies {
namespace {

using screens::Calculation;
using screens::Num;
using screens::Numbers;

// Writes the values in the order of the calculation's prompts.
void enter(Numbers& n, const Calculation& calc, const std::vector<float>& values) {
  ASSERT_EQ(values.size(), calc.prompts.size()) << calc.name;
  for (std::size_t i = 0; i < values.size(); ++i) n[calc.prompts[i].target] = values[i];
}

struct Example {
  const Calculation* calc;
  std::vector<float> inputs;  // in prompt order
  const char* printed;        // nullptr when the formula fails
  int error = 0;
  std::size_t value = 0;      // which value of the result box
};

const Example kExamples[] = {
    // Cutting clearance: the item decides the formula, whatever the thickness.
    {&cutting::clearance_thin, {36, 2}, " .06 "},
    {&cutting::clearance_thick, {36, 4}, " .179325 "},
    {&cutting::clearance_thin, {36, 0}, " 0 "},
    {&cutting::clearance_thick, {36, 0}, "-.000675 "},
    {&cutting::clearance_thin, {0, 2}, " 0 "},
    {&cutting::clearance_thick, {0, 4}, " 0 "},
    {&cutting::clearance_thin, {36, 5}, " .15 "},
    {&cutting::clearance_thick, {100, 1}, " .073875 "},
    {&cutting::clearance_thin, {-36, 2}, nullptr, kIllegalFunctionCall},
    {&cutting::clearance_thick, {-1, 4}, nullptr, kIllegalFunctionCall},

    // Cutting and stripping force: the total edge is a sixth term.
    {&cutting::cutting_force, {2, 10, 20, 30, 40, 50, 0}, " 12600 "},
    {&cutting::cutting_force, {2, 10, 20, 30, 40, 50, 0}, " 2520 ", 0, 1},
    {&cutting::cutting_force, {1, 0, 0, 0, 0, 0, 100}, " 4200 "},
    {&cutting::cutting_force, {1, 0, 0, 0, 0, 0, 100}, " 840 ", 0, 1},
    {&cutting::cutting_force, {0, 10, 20, 30, 40, 50, 60}, " 0 "},
    {&cutting::cutting_force, {0, 10, 20, 30, 40, 50, 60}, " 0 ", 0, 1},
    {&cutting::cutting_force, {1e30f, 1e30f, 0, 0, 0, 0, 0}, nullptr, kOverflow},

    {&cutting::punch_free, {10000, 21500, 100}, " 46.04144 "},
    {&cutting::punch_guided, {10000, 21500, 100}, " 65.11243 "},
    {&cutting::punch_free, {10000, 0, 100}, " 0 "},
    {&cutting::punch_guided, {10000, 21500, 0}, " 0 "},
    {&cutting::punch_free, {0, 21500, 100}, nullptr, kDivisionByZero},
    {&cutting::punch_free, {0, 0, 100}, nullptr, kOverflow},
    {&cutting::punch_guided, {-10000, 21500, 100}, nullptr, kIllegalFunctionCall},
    {&cutting::punch_guided, {0, 21500, 100}, nullptr, kDivisionByZero},

    // Bending: the total edge length counts as a sixth term.
    {&bending::force, {10, 20, 30, 0, 0, 60, 2, 40}, " 2112 "},
    {&bending::force, {0, 0, 0, 0, 0, 50, 1, 40}, " 440 "},
    {&bending::force, {-10, 0, 0, 0, 0, 0, 1, 40}, "-88 "},
    {&bending::force, {1e20f, 0, 0, 0, 0, 0, 1e20f, 1}, nullptr, kOverflow},

    {&drawing::draws, {100, 50}, " 2.061856 "},
    {&drawing::draws, {0, 50}, " 0 "},
    {&drawing::draws, {-100, 50}, "-2.061856 "},
    {&drawing::draws, {100, 0}, nullptr, kDivisionByZero},
    {&drawing::draws, {0, 0}, nullptr, kOverflow},
    {&drawing::draws, {1e30f, 1e-30f}, nullptr, kOverflow},

    {&drawing::clearance, {1}, " 1.221359 "},
    {&drawing::clearance, {2}, " 2.31305 "},
    {&drawing::clearance, {0}, " 0 "},
    {&drawing::clearance, {-1}, nullptr, kIllegalFunctionCall},

    {&drawing::cylindrical, {50, 1, 40}, " 4144.8 "},
    {&drawing::cylindrical, {1e20f, 1e20f, 1}, nullptr, kOverflow},
    {&drawing::rectangular, {40, 60, 5, 40, 1, 1}, " 9256 "},
    {&drawing::rectangular, {40, 60, 0, 40, 1, 1}, " 8000 "},
    {&drawing::conical, {40, 60, 40, 1, 1}, " 6280 "},
    {&drawing::conical, {40, 60, 40, 1, 0}, " 0 "},

    {&drawing::blank_holder, {10, 6, 0.25f}, " 12.56 "},
    {&drawing::blank_holder, {6, 10, 0.25f}, "-12.56 "},
    {&drawing::blank_holder, {7, 7, 3}, " 0 "},

    {&drawing::speed, {40, 20, 100}, " 168 "},
    {&drawing::speed, {30, 10, 60}, " 70.43614 "},
    {&drawing::speed, {30, 0, 60}, " 0 "},
    {&drawing::speed, {30, 60, 60}, " 0 "},
    {&drawing::speed, {30, 120, 100}, nullptr, kIllegalFunctionCall},
    {&drawing::speed, {30, -10, 100}, nullptr, kIllegalFunctionCall},

    {&drawing::blank_diameter, {50, 30}, " 92.19544 "},
    {&drawing::blank_diameter, {100, 0}, " 100 "},
    {&drawing::blank_diameter, {-50, 0}, " 50 "},
    {&drawing::blank_diameter, {10, -10}, nullptr, kIllegalFunctionCall},

    // The single one step above 3.454 shows in the last printed digit.
    {&flanging::force, {1, 20, 10, 40}, " 828.9601 "},
    {&flanging::force, {1, 10, 10, 40}, " 0 "},
    {&flanging::force, {1, 10, 20, 40}, "-828.9601 "},
    {&flanging::force, {1e20f, 1e20f, 0, 1}, nullptr, kOverflow},

    {&curling::neutral_radius, {10, 0.5f, 2}, " 9 "},
    {&curling::neutral_radius, {10, 0, 2}, " 10 "},
    {&curling::neutral_radius, {1, 1, 2}, "-1 "},
    {&curling::developed_length, {0, 0}, " 0 "},
    {&curling::developed_length, {12.5f, 30}, " 42.5 "},
    {&curling::developed_length, {FLT_MAX, FLT_MAX}, nullptr, kOverflow},

    {&curling::force, {50, 10, 2, 40}, " 222.2222 "},
    {&curling::force, {50, 10, 4, 40}, " 888.8889 "},
    {&curling::force, {50, 20, 2, 40}, " 111.1111 "},
    {&curling::force, {0, 10, 2, 40}, " 0 "},
    {&curling::force, {50, 10, 2, 0}, " 0 "},
    {&curling::force, {50, 0, 2, 40}, nullptr, kDivisionByZero},
    {&curling::force, {50, 0, 2, 0}, nullptr, kOverflow},

    {&curling::entering_length, {10, 90}, " 15.7 "},
    {&curling::entering_length, {10, 0}, " 0 "},
    {&curling::entering_length, {0, 90}, " 0 "},
};

// The printed text, or the error number of the failing evaluation.
std::string evaluate(const Calculation& calc, const Numbers& n, int* error,
                     std::size_t value = 0) {
  *error = 0;
  try {
    return format_number(calc.formula(value)(screens::Inputs{n}).to_single());
  } catch (const RunTimeError& e) {
    *error = e.number;
  }
  return {};
}

TEST(FormulaTest, WorkedExamplesAndFailures) {
  for (const Example& ex : kExamples) {
    SCOPED_TRACE(::testing::Message() << ex.calc->name << " #" << (&ex - kExamples));
    ASSERT_NE(ex.calc->formula(ex.value), nullptr);
    Numbers n;
    enter(n, *ex.calc, ex.inputs);
    int error = 0;
    const std::string text = evaluate(*ex.calc, n, &error, ex.value);
    if (ex.printed) {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(text, ex.printed);
    } else {
      EXPECT_EQ(error, ex.error);
    }
  }
}

std::set<Num> written_by(const Calculation& calc) {
  std::set<Num> s;
  for (const screens::Prompt& p : calc.prompts) s.insert(p.target);
  return s;
}

// A value another calculation left behind must not reach this one: with
// every number its prompts do not write set to NaN (which fails any
// arithmetic it enters) or to a huge value, the result stays the same.
TEST(FormulaTest, ReadsOnlyTheNumbersItsPromptsWrite) {
  const float sentinels[] = {std::numeric_limits<float>::quiet_NaN(), FLT_MAX, -7.0f};
  for (const Example& ex : kExamples) {
    if (!ex.printed) continue;
    SCOPED_TRACE(::testing::Message() << ex.calc->name << " #" << (&ex - kExamples));
    const std::set<Num> own = written_by(*ex.calc);
    for (float sentinel : sentinels) {
      Numbers n;
      for (std::size_t k = 0; k < n.cells.size(); ++k) {
        if (!own.contains(static_cast<Num>(k))) n.cells[k] = sentinel;
      }
      enter(n, *ex.calc, ex.inputs);
      int error = 0;
      EXPECT_EQ(evaluate(*ex.calc, n, &error, ex.value), ex.printed);
      EXPECT_EQ(error, 0);
    }
  }
}

// The converse: every value the screen asks for enters its result, so no
// prompt writes a number the formula does not use.
TEST(FormulaTest, EveryPromptedValueEntersTheResult) {
  const std::vector<std::pair<const Calculation*, std::vector<float>>> bases = {
      {&cutting::clearance_thin, {36, 2}},
      {&cutting::clearance_thick, {36, 4}},
      {&cutting::cutting_force, {2, 10, 20, 30, 40, 50, 60}},
      {&cutting::punch_free, {10000, 21500, 100}},
      {&cutting::punch_guided, {10000, 21500, 100}},
      {&bending::force, {10, 20, 30, 5, 7, 60, 2, 40}},
      {&drawing::draws, {100, 50}},
      {&drawing::clearance, {2}},
      {&drawing::cylindrical, {50, 1, 40}},
      {&drawing::rectangular, {40, 60, 5, 40, 1, 1}},
      {&drawing::conical, {40, 60, 40, 1, 1}},
      {&drawing::blank_holder, {10, 6, 0.25f}},
      {&drawing::speed, {40, 20, 100}},
      {&drawing::blank_diameter, {50, 30}},
      {&flanging::force, {1, 20, 10, 40}},
      {&curling::neutral_radius, {10, 0.5f, 2}},
      {&curling::developed_length, {12.5f, 30}},
      {&curling::force, {50, 10, 2, 40}},
      {&curling::entering_length, {10, 90}},
  };
  for (const auto& [calc, base] : bases) {
    Numbers n;
    enter(n, *calc, base);
    int error = 0;
    const std::string before = evaluate(*calc, n, &error);
    ASSERT_EQ(error, 0) << calc->name;
    for (std::size_t i = 0; i < base.size(); ++i) {
      Numbers changed = n;
      changed[calc->prompts[i].target] = base[i] + 1.5f;
      EXPECT_NE(evaluate(*calc, changed, &error), before)
          << calc->name << ", prompt " << i + 1 << " has no effect";
    }
  }
}

// The error report names the failing calculation by its location, so no two
// calculations of any family may share one.
TEST(FormulaTest, LocationsAreDistinct) {
  const Calculation* all[] = {
      &bending::force,          &drawing::draws,          &drawing::clearance,
      &drawing::cylindrical,    &drawing::rectangular,    &drawing::conical,
      &drawing::blank_holder,   &drawing::speed,          &drawing::blank_diameter,
      &flanging::force,         &curling::neutral_radius, &curling::developed_length,
      &curling::force,          &curling::entering_length, &cutting::clearance_thin,
      &cutting::clearance_thick, &cutting::cutting_force, &cutting::punch_free,
      &cutting::punch_guided,
  };
  std::set<std::uint32_t> seen;
  for (const Calculation* c : all) {
    // A calculation's n-th value adds n to its location.
    for (std::uint32_t k = 0; k < 2; ++k) EXPECT_TRUE(seen.insert(c->location + k).second) << c->name;
  }
}

}  // namespace
}  // namespace kalip::dies
