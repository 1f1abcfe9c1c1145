#include "dies/materials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kalip::dies {
namespace {

// Worked by hand: 270 N/mm² / 9.80665 = 27.53; 0.8 x 270 = 216 -> 22.03;
// the middle of 270-410 is 340 -> 34.67, and 0.8 x 340 = 272 -> 27.74.
TEST(MaterialsTest, ConvertsMpaToKgPerMm2WithTheShearRatio) {
  const Strengths s = strengths(Material{0, "DC01", 270, 410});
  EXPECT_EQ(s.tensile_min, "27.5");
  EXPECT_EQ(s.tensile_max, "41.8");
  EXPECT_EQ(s.tensile_typical, "34.7");
  EXPECT_EQ(s.shear_min, "22.0");
  EXPECT_EQ(s.shear_max, "33.4");
  EXPECT_EQ(s.shear_typical, "27.7");
}

// Each row: a real range, its kind's rows together (the tables print a
// kind's heading once), and every value a number the prompts read.
TEST(MaterialsTest, EveryRowIsARangeUnderItsKind) {
  int last_kind = -1;
  for (const Material& m : materials()) {
    SCOPED_TRACE(m.name);
    EXPECT_LT(m.tensile_min_mpa, m.tensile_max_mpa);
    EXPECT_GE(m.kind, last_kind);
    last_kind = m.kind;
    const Strengths s = strengths(m);
    for (const std::string* v : {&s.tensile_min, &s.tensile_max, &s.tensile_typical, &s.shear_min,
                                 &s.shear_max, &s.shear_typical}) {
      char* end = nullptr;
      const double x = std::strtod(v->c_str(), &end);
      EXPECT_EQ(*end, '\0') << *v;
      EXPECT_GT(x, 0.0) << *v;
      EXPECT_LT(x, 100.0) << *v;  // no sheet metal is stronger than 1 000 N/mm² here
    }
    EXPECT_LT(std::strtod(s.shear_typical.c_str(), nullptr), std::strtod(s.tensile_typical.c_str(), nullptr));
  }
}

// The tensile ranges Rm the standards publish for these grades, in N/mm²,
// for sheet and strip under 3 mm; written out from the standards' tables,
// not from the program's. Every row of the program's table must be one of
// these, under its own standard, with the same range.
struct Published {
  const char* standard;
  const char* grade;
  int rm_min, rm_max;
};
const Published kPublished[] = {
    // Cold-rolled low-carbon steel for cold forming.
    {"EN 10130", "DC01", 270, 410},
    {"EN 10130", "DC03", 270, 370},
    {"EN 10130", "DC04", 270, 350},
    // Hot-rolled structural steel, nominal thickness under 3 mm.
    {"EN 10025-2", "S235JR", 360, 510},
    {"EN 10025-2", "S275JR", 430, 580},
    {"EN 10025-2", "S355JR", 510, 680},
    // Stainless steel, cold-rolled strip (C), up to 8 mm.
    {"EN 10088-2", "1.4301 (X5CrNi18-10)", 540, 750},
    // Aluminium sheet and strip; the grades' names from EN 573-3.
    {"EN 485-2", "EN AW-1050A O", 65, 95},
    {"EN 485-2", "EN AW-1050A H14", 105, 145},
    {"EN 485-2", "EN AW-3003 O", 95, 135},
    {"EN 485-2", "EN AW-5754 O", 190, 240},
    {"EN 485-2", "EN AW-5754 H22", 220, 270},
    // Copper and brass sheet and strip, by their tensile designations.
    {"EN 1652", "Cu-DHP R220", 220, 260},
    {"EN 1652", "Cu-DHP R240", 240, 300},
    {"EN 1652", "CuZn37 R300", 300, 370},
    {"EN 1652", "CuZn37 R350", 350, 440},
};

TEST(MaterialsTest, EveryRowAsItsStandardPublishesIt) {
  std::vector<std::string> seen;
  for (const Material& m : materials()) {
    SCOPED_TRACE(m.name);
    const Published* pin = nullptr;
    for (const Published& p : kPublished)
      if (std::string(p.grade) == m.name) pin = &p;
    ASSERT_NE(pin, nullptr) << "a grade no standard range is written out for here";
    EXPECT_TRUE(std::string(kind_of(m).standard).starts_with(pin->standard))
        << kind_of(m).standard << ", not " << pin->standard;
    EXPECT_EQ(m.tensile_min_mpa, pin->rm_min);
    EXPECT_EQ(m.tensile_max_mpa, pin->rm_max);
    seen.emplace_back(m.name);
  }
  for (const Published& p : kPublished)
    EXPECT_NE(std::find(seen.begin(), seen.end(), p.grade), seen.end()) << p.grade << " left out";
}

}  // namespace
}  // namespace kalip::dies
