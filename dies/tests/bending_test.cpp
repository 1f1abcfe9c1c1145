/*
 * Checks that the bending menu offers the force calculation and the way back, and that the force
 * screen asks for its eight numbers in the expected cells.
 */
#include <gtest/gtest.h>

#include "dies/bending/bending.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using screens::Next;
using screens::Num;

TEST(BendingTest, MenuLeadsToTheForceAndBackToTheMainMenu) {
  checks::expect_menu(bending::menu, 7, 10, 21);
  EXPECT_EQ(bending::menu.choices,
            (std::vector<Next>{Next::input(bending::force), Next::to(screens::Frame::MainMenu)}));
  checks::expect_results_return(bending::menu);
}

TEST(BendingTest, ForceScreens) {
  // Positional here: 26 is the input column, 12 the first prompt's row, 44 the column of the
  // values.
  checks::expect_calculation({&bending::force, &bending::menu, 26, 12,
                              {Num::Edge1, Num::Edge2, Num::Edge3, Num::Edge4, Num::Edge5,
                               Num::TotalEdge, Num::SheetThickness, Num::TensileStrength},
                              44});
}

}  // namespace
}  // namespace kalip::dies
