#include <gtest/gtest.h>

#include "dies/bending/bending.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using shell::Next;
using shell::Num;

TEST(BendingTest, MenuLeadsToTheForceAndBackToTheMainMenu) {
  checks::expect_menu(bending::menu, 7, 10, 21);
  EXPECT_EQ(bending::menu.choices,
            (std::vector<Next>{Next::input(bending::force), Next::to(shell::Frame::MainMenu)}));
  checks::expect_results_return(bending::menu);
}

TEST(BendingTest, ForceScreens) {
  checks::expect_calculation({&bending::force, &bending::menu, 26, 12,
                              {Num::Edge1, Num::Edge2, Num::Edge3, Num::Edge4, Num::Edge5,
                               Num::TotalEdge, Num::SheetThickness, Num::TensileStrength},
                              44});
}

TEST(BendingTest, InputScreenAsksForEightValuesInOneColumn) {
  checks::Rig rig;
  const auto head = checks::header(rig, 2);
  rig.term.keys("10\r20\r30\r0\r\r60\r2\r40\r");
  EXPECT_EQ(rig.run(Next::input(bending::force)), Next::result(bending::force));
  const std::vector<Expected> body = {
      {7, 26, "╔═══════════════╗"},
      {8, 26, "║ BÜKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {12, 26, "1. KENAR                :? 10"},
      {13, 26, "2. KENAR                :? 20"},
      {14, 26, "3. KENAR                :? 30"},
      {15, 26, "4. KENAR                :? 0"},
      {16, 26, "5. KENAR                :? "},
      {17, 26, "TOPLAM KENAR            :? 60"},
      {18, 26, "SAÇ KALINLIĞI           :? 2"},
      {19, 26, "ÇEKME DAYANIMI          :? 40"},
  };
  checks::expect_screen(rig.screen(), head + body);
  EXPECT_EQ(rig.numbers[Num::Edge5], 0.0f);
  EXPECT_EQ(rig.numbers[Num::TotalEdge], 60.0f);
  EXPECT_EQ(rig.numbers[Num::TensileStrength], 40.0f);
}

TEST(BendingTest, ResultScreenShowsTheForceRightOfTheBox) {
  checks::Rig rig;
  const float values[] = {10, 20, 30, 0, 0, 60, 2, 40};
  for (std::size_t i = 0; i < 8; ++i) rig.numbers[bending::force.prompts[i].target] = values[i];
  const auto head = checks::header(rig, 4);
  const std::int64_t start = rig.clock.now;
  EXPECT_EQ(rig.run(Next::result(bending::force)), Next::to(bending::menu));
  EXPECT_GE(rig.clock.now - start, 9'900'000);  // the full wait, no key
  const std::vector<Expected> body = {
      {7, 26, "╔═══════════════╗"},
      {8, 26, "║ BÜKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {10, 26, "╔════════════════╗"},
      {11, 26, "║ BÜKME KUVVETİ: ║ 2112 "},
      {12, 26, "╚════════════════╝"},
  };
  checks::expect_screen(rig.screen(), head + checks::continue_notice() + body);
  EXPECT_EQ(rig.screen().at(11, 44).code, ' ');  // sign position
  EXPECT_EQ(rig.screen().at(11, 45).code, '2');
}

// A "1" that cuts the wait short is the bending menu's choice: the input
// screen follows without another key.
TEST(BendingTest, DigitDuringTheWaitChoosesFromTheBendingMenu) {
  checks::Rig rig;
  rig.term.keys("1", rig.clock.now + 2'000'000);
  EXPECT_EQ(rig.run(Next::result(bending::force)), Next::to(bending::menu));
  EXPECT_LT(rig.clock.now, 1'000'000 + 3'000'000);
  EXPECT_EQ(rig.run(Next::to(bending::menu)), Next::input(bending::force));
}

TEST(BendingTest, KeysThatMatchNoItemDrawTheMenuAgain) {
  for (const char* key : {"3", "0", "a", " ", "\r"}) {
    checks::Rig rig;
    rig.term.keys(key);
    EXPECT_EQ(rig.run(Next::to(bending::menu)), Next::to(bending::menu)) << key;
  }
  checks::Rig rig;
  rig.term.keys("2");
  EXPECT_EQ(rig.run(Next::to(bending::menu)), Next::to(shell::Frame::MainMenu));
}

}  // namespace
}  // namespace kalip::dies
