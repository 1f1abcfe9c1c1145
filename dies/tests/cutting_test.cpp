// The cutting family: its menus and calculations, and the result wait as
// the cutting screens show it.
#include <gtest/gtest.h>

#include "dies/cutting/cutting.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Rig;
using screens::Next;
using screens::Num;

constexpr std::int64_t kTickUs = 54'925;  // one 18.2 Hz tick, rounded down

TEST(CuttingTest, MenusLeadWhereTheirItemsSay) {
  checks::expect_menu(cutting::menu, 5, 8, 21);
  checks::expect_menu(cutting::clearance_menu, 5, 11, 21);
  checks::expect_menu(cutting::punch_menu, 5, 11, 21);
  EXPECT_EQ(cutting::menu.choices,
            (std::vector<Next>{Next::to(cutting::clearance_menu), Next::input(cutting::cutting_force),
                               Next::to(cutting::punch_menu), Next::to(screens::Frame::MainMenu)}));
  // Labelled as the main menu, the sub-menus' last items go one level up.
  EXPECT_EQ(cutting::clearance_menu.choices,
            (std::vector<Next>{Next::input(cutting::clearance_thin),
                               Next::input(cutting::clearance_thick), Next::to(cutting::menu)}));
  EXPECT_EQ(cutting::punch_menu.choices,
            (std::vector<Next>{Next::input(cutting::punch_free), Next::input(cutting::punch_guided),
                               Next::to(cutting::menu)}));
  checks::expect_results_return(cutting::menu);
  checks::expect_results_return(cutting::clearance_menu);
  checks::expect_results_return(cutting::punch_menu);
}

TEST(CuttingTest, CalculationScreens) {
  // Both clearance calculations must ask for the same cells in the same order, and so must both
  // punch calculations; one list for each pair holds them to it.
  const std::vector<Num> clearance = {Num::ShearStrength, Num::SheetThickness};
  const std::vector<Num> punch = {Num::KnownCuttingForce, Num::ElasticModulus,
                                  Num::MomentOfInertia};
  const checks::CalcShape shapes[] = {
      {.calc = &cutting::clearance_thin, .back = &cutting::clearance_menu, .input_column = 26,
       .first_prompt_row = 11, .targets = clearance, .value_column = 45, .plain = true},
      {.calc = &cutting::clearance_thick, .back = &cutting::clearance_menu, .input_column = 26,
       .first_prompt_row = 11, .targets = clearance, .value_column = 45, .plain = true},
      // Its own thickness, not the clearance's; two values and the long wait.
      {.calc = &cutting::cutting_force, .back = &cutting::menu, .input_column = 26,
       .first_prompt_row = 11,
       .targets = {Num::SecondSheetThickness, Num::Edge1, Num::Edge2, Num::Edge3, Num::Edge4,
                   Num::Edge5, Num::TotalEdge},
       .value_column = 48, .values = 2, .plain = true, .notice = screens::Notice::Wait,
       .wait_seconds = 20},
      {.calc = &cutting::punch_free, .back = &cutting::punch_menu, .input_column = 26,
       .first_prompt_row = 11, .targets = punch, .value_column = 43, .aligned = false},
      {.calc = &cutting::punch_guided, .back = &cutting::punch_menu, .input_column = 26,
       .first_prompt_row = 11, .targets = punch, .value_column = 43, .aligned = false},
  };
  for (const checks::CalcShape& s : shapes) checks::expect_calculation(s);
}

// The wait notice scrolled the screen; the menu that follows clears row 25
// too.
TEST(CuttingTest, MenuAfterTheCuttingForceClearsTheWaitNotice) {
  Rig rig;
  // Seven answers for the seven targets: the thickness, five edges and the total edge.
  rig.term.keys("2\r10\r20\r30\r40\r50\r0\r");
  // ASSERT stops the test if the answers did not lead to the result: the steps after it would fail
  // for the wrong reason.
  ASSERT_EQ(rig.run(Next::input(cutting::cutting_force)), Next::result(cutting::cutting_force));
  rig.run(Next::result(cutting::cutting_force));
  // Without this check the blank row expected below could pass because the notice was never shown.
  EXPECT_EQ(rig.screen().row_text(25), checks::row_of(25, "LÜTFEN BEKLEYİNİZ ...."));
  // The 4 picks the last item, so the menu is drawn and ends after one key.
  rig.term.keys("4");
  rig.run(Next::to(cutting::menu));
  EXPECT_EQ(rig.screen().row_text(25), checks::row_of(1, ""));
}

// The key ends the wait but is still there for the menu: the first run of the menu reads the x,
// matches no item and returns itself, the second finds the script empty, so the key was read just
// once.
TEST(CuttingTest, OtherKeyDuringTheWaitRedrawsTheMenuOnce) {
  Rig rig;
  rig.term.keys("1\r1\r1\r1\r1\r1\r1\r");
  ASSERT_EQ(rig.run(Next::input(cutting::cutting_force)), Next::result(cutting::cutting_force));
  // The key arrives one second into a wait of 20.
  rig.term.keys("x", rig.clock.now + 1'000'000);
  EXPECT_EQ(rig.run(Next::result(cutting::cutting_force)), Next::to(cutting::menu));
  EXPECT_EQ(rig.run(Next::to(cutting::menu)), Next::to(cutting::menu));
  EXPECT_THROW(rig.run(Next::to(cutting::menu)), testing::ScriptExhausted);
}

// A key press without a character, such as Shift alone, ends the wait at the moment it comes, half
// a second in. The menu then finds nothing to read and the script runs out.
TEST(CuttingTest, ModifierAloneEndsTheWaitAndLeavesNoKey) {
  Rig rig;
  rig.term.keys("1\r1\r1\r");
  ASSERT_EQ(rig.run(Next::input(cutting::punch_free)), Next::result(cutting::punch_free));
  const std::int64_t pressed = rig.clock.now + 500'000;
  rig.term.key_down(pressed);
  EXPECT_EQ(rig.run(Next::result(cutting::punch_free)), Next::to(cutting::punch_menu));
  EXPECT_EQ(rig.clock.now, pressed);
  EXPECT_THROW(rig.run(Next::to(cutting::punch_menu)), testing::ScriptExhausted);
}

// The 36 and the 2 answer the two prompts; the 1 left over must not count as a key pressed during
// the wait. It stays queued, and the menu takes it as its first item.
TEST(CuttingTest, KeyTypedBeforeTheWaitDoesNotShortenIt) {
  Rig rig;
  rig.term.keys("36\r2\r1");  // the "1" comes before the result is drawn
  ASSERT_EQ(rig.run(Next::input(cutting::clearance_thin)), Next::result(cutting::clearance_thin));
  const std::int64_t drawn = rig.clock.now;
  EXPECT_EQ(rig.run(Next::result(cutting::clearance_thin)), Next::to(cutting::clearance_menu));
  // 182 ticks come to about ten seconds, 9,996,350 µs; with the tick rounded down, the bound lies
  // just under 182 true ticks.
  EXPECT_GT(rig.clock.now - drawn, 182 * kTickUs);
  EXPECT_EQ(rig.run(Next::to(cutting::clearance_menu)), Next::input(cutting::clearance_thin));
}

}  // namespace
}  // namespace kalip::dies
