#include <gtest/gtest.h>

#include "dies/flanging/flanging.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using screens::Next;
using screens::Num;

TEST(FlangingTest, MenuLeadsToTheForceAndBackToTheMainMenu) {
  checks::expect_menu(flanging::menu, 7, 10, 21);
  EXPECT_EQ(flanging::menu.choices,
            (std::vector<Next>{Next::input(flanging::force), Next::to(screens::Frame::MainMenu)}));
  checks::expect_results_return(flanging::menu);
}

// The mean flanging diameter shares its number with the punch diameter of
// the blank holder (second diameter), the hole with the blank (first).
TEST(FlangingTest, ForceScreens) {
  checks::expect_calculation({&flanging::force, &flanging::menu, 26, 12,
                              {Num::SheetThickness, Num::SecondDiameter, Num::FirstDiameter,
                               Num::TensileStrength},
                              49});
}

}  // namespace
}  // namespace kalip::dies
