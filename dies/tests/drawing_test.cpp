#include <gtest/gtest.h>

#include "dies/drawing/drawing.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using shell::Next;
using shell::Num;

TEST(DrawingTest, MenusLeadWhereTheirItemsSay) {
  checks::expect_menu(drawing::menu, 4, 7, 23);
  checks::expect_menu(drawing::force_menu, 5, 8, 21);
  EXPECT_EQ(drawing::menu.choices,
            (std::vector<Next>{Next::input(drawing::draws), Next::input(drawing::clearance),
                               Next::to(drawing::force_menu), Next::input(drawing::blank_holder),
                               Next::input(drawing::speed), Next::input(drawing::blank_diameter),
                               Next::to(shell::Frame::MainMenu)}));
  // Labelled as the main menu, the sub-menu's last item goes one level up.
  EXPECT_EQ(drawing::force_menu.choices,
            (std::vector<Next>{Next::input(drawing::cylindrical),
                               Next::input(drawing::rectangular), Next::input(drawing::conical),
                               Next::to(drawing::menu)}));
  checks::expect_results_return(drawing::menu);
  checks::expect_results_return(drawing::force_menu);
}

TEST(DrawingTest, CalculationScreens) {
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

TEST(DrawingTest, MenuPromptStandsOnRow23) {
  checks::Rig rig;
  const auto head = checks::header(rig, 2);
  rig.term.keys("5");
  EXPECT_EQ(rig.run(Next::to(drawing::menu)), Next::input(drawing::speed));
  const std::vector<Expected> body = {
      {4, 26, "╔═════════════════════════╗"},
      {5, 26, "║     ÇEKME KALIPLARI     ║"},
      {6, 26, "╚═════════════════════════╝"},
      {7, 26, "╔═══╦════════════════════╗"},
      {8, 26, "║ 1 ║ ÇEKME SAYISI       ║"},
      {9, 26, "╠═══╬════════════════════╣"},
      {10, 26, "║ 2 ║ ÇEKME BOŞLUĞU      ║"},
      {11, 26, "╠═══╬════════════════════╣"},
      {12, 26, "║ 3 ║ ÇEKME KUVVETİ      ║"},
      {13, 26, "╠═══╬════════════════════╣"},
      {14, 26, "║ 4 ║ SAÇI TUTMA KUVVETİ ║"},
      {15, 26, "╠═══╬════════════════════╣"},
      {16, 26, "║ 5 ║ ÇEKME HIZI         ║"},
      {17, 26, "╠═══╬════════════════════╣"},
      {18, 26, "║ 6 ║ İLKEL AÇILIM       ║"},
      {19, 26, "╠═══╬════════════════════╣"},
      {20, 26, "║ 7 ║ A N A M E N Ü      ║"},
      {21, 26, "╚═══╩════════════════════╝"},
      {23, 26, "S E Ç İ M İ N İ Z  [ ]"},
  };
  checks::expect_screen(rig.screen(), head + body);
  EXPECT_EQ(rig.screen().row(), 23);
  EXPECT_EQ(rig.screen().col(), 40);
}

TEST(DrawingTest, KeysOfTheMenus) {
  struct Case {
    const shell::Menu* menu;
    const char* key;
    Next next;
  };
  const Case cases[] = {
      {&drawing::menu, "7", Next::to(shell::Frame::MainMenu)},
      {&drawing::menu, "3", Next::to(drawing::force_menu)},
      {&drawing::menu, "8", Next::to(drawing::menu)},
      {&drawing::menu, "9", Next::to(drawing::menu)},
      {&drawing::menu, "0", Next::to(drawing::menu)},
      {&drawing::menu, "x", Next::to(drawing::menu)},
      {&drawing::force_menu, "4", Next::to(drawing::menu)},
      {&drawing::force_menu, "2", Next::input(drawing::rectangular)},
      {&drawing::force_menu, "5", Next::to(drawing::force_menu)},
      {&drawing::force_menu, " ", Next::to(drawing::force_menu)},
  };
  for (const Case& c : cases) {
    checks::Rig rig;
    rig.term.keys(c.key);
    EXPECT_EQ(rig.run(Next::to(*c.menu)), c.next) << c.menu->name << " key " << c.key;
  }
}

// The long prompts put the input screen at column 15; the result screen
// stands at column 26 like every other.
TEST(DrawingTest, SpeedInputAtColumn15ResultAtColumn26) {
  checks::Rig rig;
  auto head = checks::header(rig, 2);
  rig.term.keys("40\r20\r100\r");
  EXPECT_EQ(rig.run(Next::input(drawing::speed)), Next::result(drawing::speed));
  checks::expect_screen(
      rig.screen(),
      head + std::vector<Expected>{
                 {7, 15, "╔════════════╗"},
                 {8, 15, "║ ÇEKME HIZI ║"},
                 {9, 15, "╚════════════╝"},
                 {11, 15, "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)               :? 40"},
                 {12, 15, "ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE:? 20"},
                 {13, 15, "KURS YÜKSEKLİĞİ                                      :? 100"},
             });
  EXPECT_EQ(rig.screen().at(13, 71).code, '1');  // the typed number's column

  head = checks::header(rig, 4);
  EXPECT_EQ(rig.run(Next::result(drawing::speed)), Next::to(drawing::menu));
  checks::expect_screen(rig.screen(), head + checks::continue_notice() +
                                          std::vector<Expected>{
                                              {7, 26, "╔════════════╗"},
                                              {8, 26, "║ ÇEKME HIZI ║"},
                                              {9, 26, "╚════════════╝"},
                                              {10, 26, "╔══════════════════════╗"},
                                              {11, 26, "║ Çekme Hızı (MM/SN) : ║ 168 "},
                                              {12, 26, "╚══════════════════════╝"},
                                          });
}

TEST(DrawingTest, RectangularForceReturnsToTheForceMenu) {
  checks::Rig rig;
  rig.term.keys("40\r60\r5\r40\r1\r1\r");
  EXPECT_EQ(rig.run(Next::input(drawing::rectangular)), Next::result(drawing::rectangular));
  EXPECT_EQ(rig.screen().row_text(16), checks::row_of(26, "KAT SAYI       :? 1"));
  // A "2" during the wait opens the rectangular input screen again at once.
  rig.term.keys("2", rig.clock.now + 1'000'000);
  EXPECT_EQ(rig.run(Next::result(drawing::rectangular)), Next::to(drawing::force_menu));
  EXPECT_EQ(rig.screen().row_text(11), checks::row_of(26, "║ Çekme Kuvveti : ║ 9256 "));
  EXPECT_EQ(rig.run(Next::to(drawing::force_menu)), Next::input(drawing::rectangular));
}

TEST(DrawingTest, FailingFormulaNamesItsCalculation) {
  checks::Rig rig;
  rig.numbers[Num::DrawnHeight] = 100;
  rig.numbers[Num::DrawnDiameter] = 0;
  try {
    rig.run(Next::result(drawing::draws));
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, kDivisionByZero);
    EXPECT_EQ(e.location, drawing::draws.location);
  }
  // The label is on the screen; the report follows from the next row.
  EXPECT_EQ(rig.screen().row_text(11), checks::row_of(26, "║ Çekme Sayısı : ║"));
}

}  // namespace
}  // namespace kalip::dies
