#include <gtest/gtest.h>

#include "dies/curling/curling.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using screens::Next;
using screens::Num;

TEST(CurlingTest, MenuLeadsToFourCalculationsAndTheMainMenu) {
  checks::expect_menu(curling::menu, 4, 7, 21);
  EXPECT_EQ(curling::menu.choices,
            (std::vector<Next>{Next::input(curling::neutral_radius),
                               Next::input(curling::developed_length),
                               Next::input(curling::force), Next::input(curling::entering_length),
                               Next::to(screens::Frame::MainMenu)}));
  checks::expect_results_return(curling::menu);
}

TEST(CurlingTest, CalculationScreens) {
  const checks::CalcShape shapes[] = {
      // The coefficient lives in the menu choice, which the next menu key
      // overwrites.
      {&curling::neutral_radius, &curling::menu, 26, 12,
       {Num::CornerRadius, Num::MenuChoice, Num::SheetThickness}, 53},
      {&curling::developed_length, &curling::menu, 26, 12, {Num::CurledLength, Num::ShortSide},
       43},
      {&curling::force, &curling::menu, 26, 12,
       {Num::ShearStrength, Num::CornerRadius, Num::SheetThickness, Num::TensileStrength}, 49},
      {&curling::entering_length, &curling::menu, 26, 12, {Num::CornerRadius, Num::ShortSide},
       53},
  };
  for (const checks::CalcShape& s : shapes) checks::expect_calculation(s);
}

// The coefficient typed at "KATSAYI" is overwritten by the next menu key and
// does not choose an item: 2 as the coefficient, then a key matching no item.
TEST(CurlingTest, CoefficientDoesNotChooseTheNextItem) {
  checks::Rig rig;
  rig.term.keys("10\r2\r1\r");
  rig.run(Next::input(curling::neutral_radius));
  EXPECT_EQ(rig.numbers[Num::MenuChoice], 2.0f);
  rig.run(Next::result(curling::neutral_radius));
  rig.term.keys("x");
  EXPECT_EQ(rig.run(Next::to(curling::menu)), Next::to(curling::menu));
  EXPECT_EQ(rig.numbers[Num::MenuChoice], 0.0f);
}

}  // namespace
}  // namespace kalip::dies
