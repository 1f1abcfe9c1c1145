#include <gtest/gtest.h>

#include "dies/flanging/flanging.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using shell::Next;
using shell::Num;

TEST(FlangingTest, MenuLeadsToTheForceAndBackToTheMainMenu) {
  checks::expect_menu(flanging::menu, 7, 10, 21);
  EXPECT_EQ(flanging::menu.choices,
            (std::vector<Next>{Next::input(flanging::force), Next::to(shell::Frame::MainMenu)}));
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

TEST(FlangingTest, InputAndResultScreens) {
  checks::Rig rig;
  auto head = checks::header(rig, 2);
  rig.term.keys("1\r20\r10\r40\r");
  EXPECT_EQ(rig.run(Next::input(flanging::force)), Next::result(flanging::force));
  checks::expect_screen(rig.screen(), head + std::vector<Expected>{
                                                 {7, 26, "╔═══════════════════╗"},
                                                 {8, 26, "║ KENARLAMA KUVVETİ ║"},
                                                 {9, 26, "╚═══════════════════╝"},
                                                 {12, 26, "SAÇ KALINLIĞI           :? 1"},
                                                 {13, 26, "ORTALAMA KENARLAMA ÇAPI :? 20"},
                                                 {14, 26, "DELME ÇAPI              :? 10"},
                                                 {15, 26, "ÇEKME DAYANIMI          :? 40"},
                                             });

  head = checks::header(rig, 4);
  EXPECT_EQ(rig.run(Next::result(flanging::force)), Next::to(flanging::menu));
  checks::expect_screen(rig.screen(), head + checks::continue_notice() +
                                          std::vector<Expected>{
                                              {7, 26, "╔═══════════════════╗"},
                                              {8, 26, "║ KENARLAMA KUVVETİ ║"},
                                              {9, 26, "╚═══════════════════╝"},
                                              {10, 26, "╔═════════════════════╗"},
                                              {11, 26, "║ KENARLAMA KUVVETİ : ║ 828.9601 "},
                                              {12, 26, "╚═════════════════════╝"},
                                          });
}

// "2" during the wait: the flanging menu takes it and shows the main menu.
TEST(FlangingTest, DigitDuringTheWaitChoosesFromTheFlangingMenu) {
  checks::Rig rig;
  rig.term.keys("2", rig.clock.now + 500'000);
  EXPECT_EQ(rig.run(Next::result(flanging::force)), Next::to(flanging::menu));
  EXPECT_EQ(rig.run(Next::to(flanging::menu)), Next::to(shell::Frame::MainMenu));
}

}  // namespace
}  // namespace kalip::dies
