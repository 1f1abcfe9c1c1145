// The program's main menu: the five families and the closing screen.
#include <gtest/gtest.h>

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "dies/main_menu.h"
#include "shell/pieces.h"
#include "shell/tests/screen_check.h"

namespace kalip::testing {
namespace {

using screens::Frame;
using screens::Next;
using screens::Num;

// Plays scripted keys into the main menu and checks three outcomes: the Next that the run returns,
// the cells and cursor shown while it waits, and the number left in MenuChoice. Both tests start
// from Frame::MainMenu rather than from the table itself, so they also depend on the menu that the
// constructor hands to ScreenTest. Keys must be queued before run, which consumes them.
class FamiliesMainMenu : public ScreenTest {
 protected:
  FamiliesMainMenu() : ScreenTest(dies::main_menu()) {}
};

TEST_F(FamiliesMainMenu, DrawnCellByCellWhileItWaits) {
  // The key is due only 2'000'000 clock units from now, so the menu has to draw itself and wait;
  // term.shown then holds that waiting screen.
  term.keys("1", clock.now + 2'000'000);
  EXPECT_EQ(run(Next::to(Frame::MainMenu)), Next::to(dies::cutting::menu));
  // What the terminal showed during the wait.
  expect_screen(term.shown, menu_frame("12-23-2026", "09:30:16") +
                                std::vector<Placed>{
                                    {4, 26, "╔═════════════════════════╗"},
                                    {5, 26, "║     KALIP  HESAPLARI    ║"},
                                    {6, 26, "╚═════════════════════════╝"},
                                    {7, 26, "╔═══╦═════════════════════╗"},
                                    {8, 26, "║ 1 ║ KESME KALIPLARI     ║"},
                                    {9, 26, "╠═══╬═════════════════════╣"},
                                    {10, 26, "║ 2 ║ BÜKME KALIPLARI     ║"},
                                    {11, 26, "╠═══╬═════════════════════╣"},
                                    {12, 26, "║ 3 ║ ÇEKME KALIPLARI     ║"},
                                    {13, 26, "╠═══╬═════════════════════╣"},
                                    {14, 26, "║ 4 ║ KENARLAMA KALIPLARI ║"},
                                    {15, 26, "╠═══╬═════════════════════╣"},
                                    {16, 26, "║ 5 ║ YUVARLAMA KALIPLARI ║"},
                                    {17, 26, "╠═══╬═════════════════════╣"},
                                    {18, 26, "║ 6 ║ Ç I K I Ş           ║"},
                                    {19, 26, "╚═══╩═════════════════════╝"},
                                });
  // One attribute must cover all 80 columns of every row, so a highlighted item or a coloured
  // title would fail here.
  for (int r = 1; r <= Screen::kRows; ++r) EXPECT_TRUE(has_attr(term.shown, r, 1, 80, 0x07));
  // The cursor rests two rows below the box, whose bottom border is on row 19.
  EXPECT_EQ(term.shown.row(), 21);
  EXPECT_EQ(term.shown.col(), 40);
  EXPECT_EQ(numbers[Num::MenuChoice], 1.0f);
}

TEST_F(FamiliesMainMenu, EachItemLeadsToItsScreen) {
  const struct {
    char key;
    Next next;
  } cases[] = {
      {'1', Next::to(dies::cutting::menu)},  {'2', Next::to(dies::bending::menu)},
      {'3', Next::to(dies::drawing::menu)},  {'4', Next::to(dies::flanging::menu)},
      {'5', Next::to(dies::curling::menu)},  {'6', Next::to(Frame::Closing)},
      // Digits past the items draw it again.
      {'0', Next::to(dies::main_menu())},    {'7', Next::to(dies::main_menu())},
      {'8', Next::to(dies::main_menu())},    {'9', Next::to(dies::main_menu())},
  };
  // All ten digits run on the same fixture, so each round must overwrite the choice the previous
  // one left.
  for (const auto& c : cases) {
    term.key(Key::ch(static_cast<std::uint8_t>(c.key)));
    EXPECT_EQ(run(Next::to(Frame::MainMenu)), c.next) << "key " << c.key;
    // The digit is stored even when it names no item: '7' - '0' gives 7, and the menu is still
    // drawn again.
    EXPECT_EQ(numbers[Num::MenuChoice], static_cast<float>(c.key - '0'));
  }
}

}  // namespace
}  // namespace kalip::testing
