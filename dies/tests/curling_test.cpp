#include <gtest/gtest.h>

#include "dies/curling/curling.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using shell::Next;
using shell::Num;

TEST(CurlingTest, MenuLeadsToFourCalculationsAndTheMainMenu) {
  checks::expect_menu(curling::menu, 4, 7, 21);
  EXPECT_EQ(curling::menu.choices,
            (std::vector<Next>{Next::input(curling::neutral_radius),
                               Next::input(curling::developed_length),
                               Next::input(curling::force), Next::input(curling::entering_length),
                               Next::to(shell::Frame::MainMenu)}));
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

TEST(CurlingTest, NeutralRadiusInputAndResultScreens) {
  checks::Rig rig;
  auto head = checks::header(rig, 2);
  rig.term.keys("10\r.5\r2\r");
  EXPECT_EQ(rig.run(Next::input(curling::neutral_radius)), Next::result(curling::neutral_radius));
  checks::expect_screen(rig.screen(), head + std::vector<Expected>{
                                                 {7, 26, "╔═══════════════════════╗"},
                                                 {8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
                                                 {9, 26, "╚═══════════════════════╝"},
                                                 {12, 26, "DIŞ BÜKÜM RADÜSÜ :? 10"},
                                                 {13, 26, "KATSAYI          :? .5"},
                                                 {14, 26, "SAÇ KALINLIĞI    :? 2"},
                                             });

  head = checks::header(rig, 4);
  EXPECT_EQ(rig.run(Next::result(curling::neutral_radius)), Next::to(curling::menu));
  checks::expect_screen(rig.screen(), head + checks::continue_notice() +
                                          std::vector<Expected>{
                                              {7, 26, "╔═══════════════════════╗"},
                                              {8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
                                              {9, 26, "╚═══════════════════════╝"},
                                              {10, 26, "╔═════════════════════════╗"},
                                              {11, 26, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "},
                                              {12, 26, "╚═════════════════════════╝"},
                                          });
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

TEST(CurlingTest, DigitDuringTheWaitChoosesFromTheCurlingMenu) {
  struct Case {
    const shell::Calculation* after;
    const char* key;
    Next next;
  };
  const Case cases[] = {
      {&curling::entering_length, "4", Next::input(curling::entering_length)},
      {&curling::developed_length, "2", Next::input(curling::developed_length)},
      {&curling::force, "5", Next::to(shell::Frame::MainMenu)},
      {&curling::force, "6", Next::to(curling::menu)},
  };
  for (const Case& c : cases) {
    checks::Rig rig;
    rig.numbers[Num::CornerRadius] = 10;  // the curling force divides by it
    rig.term.keys(c.key, rig.clock.now + 3'000'000);
    EXPECT_EQ(rig.run(Next::result(*c.after)), Next::to(curling::menu));
    EXPECT_EQ(rig.run(Next::to(curling::menu)), c.next) << c.after->name << " key " << c.key;
  }
}

TEST(CurlingTest, ForceWithZeroRadiusStopsWithItsError) {
  struct Case {
    float strength;
    int error;
  };
  for (const Case c : {Case{40, kDivisionByZero}, Case{0, kOverflow}}) {
    checks::Rig rig;
    rig.numbers[Num::TensileStrength] = c.strength;
    try {
      rig.run(Next::result(curling::force));
      ADD_FAILURE() << "no error for strength " << c.strength;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, c.error);
    }
  }
}

}  // namespace
}  // namespace kalip::dies
