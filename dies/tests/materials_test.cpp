#include "dies/materials.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace kalip::dies
