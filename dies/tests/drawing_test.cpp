/*
 * Pins the drawing family's static tables to literal numbers without running a screen. The menu
 * test checks box positions, then where each item leads, then that calculations return to the menu
 * offering them. The second test passes a table of expected shapes, each naming its own return
 * menu, through the shared checker.
 */
#include <gtest/gtest.h>

#include "dies/drawing/drawing.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using screens::Next;
using screens::Num;

TEST(DrawingTest, MenusLeadWhereTheirItemsSay) {
  // Title row, item row and prompt row. Seven choices need 2 * 7 + 1 = 15 box lines, so the items
  // fill rows 7 to 21 and the prompt on row 23 stays clear of them.
  checks::expect_menu(drawing::menu, 4, 7, 23);
  checks::expect_menu(drawing::force_menu, 5, 8, 21);
  EXPECT_EQ(drawing::menu.choices,
            (std::vector<Next>{Next::input(drawing::draws), Next::input(drawing::clearance),
                               Next::to(drawing::force_menu), Next::input(drawing::blank_holder),
                               Next::input(drawing::speed), Next::input(drawing::blank_diameter),
                               Next::to(screens::Frame::MainMenu)}));
  // Labelled as the main menu, the sub-menu's last item goes one level up.
  EXPECT_EQ(drawing::force_menu.choices,
            (std::vector<Next>{Next::input(drawing::cylindrical),
                               Next::input(drawing::rectangular), Next::input(drawing::conical),
                               Next::to(drawing::menu)}));
  checks::expect_results_return(drawing::menu);
  checks::expect_results_return(drawing::force_menu);
}

TEST(DrawingTest, CalculationScreens) {
  // Targets are compared by position, so swapping two prompts fails. The last number is 26 plus
  // the width of the result box: 18 cells put the value at column 44.
  const checks::CalcShape shapes[] = {
      {&drawing::draws, &drawing::menu, 26, 11, {Num::DrawnHeight, Num::DrawnDiameter}, 44},
      {&drawing::clearance, &drawing::menu, 26, 12, {Num::SecondSheetThickness}, 45},
      {&drawing::cylindrical, &drawing::force_menu, 26, 11,
       {Num::DrawnDiameter, Num::SheetThickness, Num::TensileStrength}, 45},
      {&drawing::rectangular, &drawing::force_menu, 26, 11,
       {Num::ShortSide, Num::ShearStrength, Num::CornerRadius, Num::TensileStrength,
        Num::SheetThickness, Num::DrawingCoefficient},
       45},
      {&drawing::conical, &drawing::force_menu, 26, 11,
       {Num::FirstDiameter, Num::SecondDiameter, Num::TensileStrength, Num::SheetThickness,
        Num::DrawingCoefficient},
       45},
      {&drawing::blank_holder, &drawing::menu, 26, 11,
       {Num::FirstDiameter, Num::SecondDiameter, Num::KnownCuttingForce}, 50},
      {&drawing::speed, &drawing::menu, 15, 11,
       {Num::CrankSpeed, Num::DrawingDistance, Num::Stroke}, 50},
      {&drawing::blank_diameter, &drawing::menu, 26, 11, {Num::DrawnDiameter, Num::DrawnHeight},
       44},
  };
  for (const checks::CalcShape& s : shapes) checks::expect_calculation(s);
}

}  // namespace
}  // namespace kalip::dies
