// The cutting family: its menus, the clearance, the cutting and stripping
// force and the punch length, drawn and run on a fake terminal.
#include <gtest/gtest.h>

#include "dies/cutting/cutting.h"
#include "dies/main_menu.h"
#include "shell/tests/screen_check.h"

namespace kalip::testing {
namespace {

using dies::cutting::clearance_menu;
using dies::cutting::clearance_thick;
using dies::cutting::clearance_thin;
using dies::cutting::cutting_force;
using dies::cutting::punch_free;
using dies::cutting::punch_guided;
using dies::cutting::punch_menu;
using shell::Calculation;
using shell::Menu;
using shell::Next;
namespace cutting = dies::cutting;

constexpr std::int64_t kTickUs = 54'925;  // one 18.2 Hz tick, rounded down

// `text` at (row, col) and nothing after it on the row.
::testing::AssertionResult ends_row(const Screen& s, int row, int col, const std::string& text) {
  const std::size_t used = cp857::text(text).size();
  return has_text(s, row, col, text + std::string(81 - col - used, ' '));
}

class Cutting : public ScreenTest {
 protected:
  Cutting() : ScreenTest(dies::main_menu()) {}

  // Types `typed` into the input screen of `calc` and draws its result; the
  // result wait is left to the caller.
  void enter(const Calculation& calc, const char* typed) {
    term.keys(typed);
    ASSERT_EQ(run(Next::input(calc)), Next::result(calc));
  }
};

// --- Menus ----------------------------------------------------------------

struct MenuCase {
  const Menu* menu;
  std::vector<Placed> lines;
};

TEST_F(Cutting, MenusDrawnCellByCell) {
  const MenuCase cases[] = {
      {&cutting::menu,
       {{5, 26, "╔════════════════════════╗"},
        {6, 26, "║    KESME KALIPLARI     ║"},
        {7, 26, "╚════════════════════════╝"},
        {8, 26, "╔═══╦════════════════════╗"},
        {9, 26, "║ 1 ║ KESME BOŞLUĞU      ║"},
        {10, 26, "╠═══╬════════════════════╣"},
        {11, 26, "║ 2 ║ KESME KUVVETİ      ║"},
        {12, 26, "╠═══╬════════════════════╣"},
        {13, 26, "║ 3 ║ ZIMBA BOYU         ║"},
        {14, 26, "╠═══╬════════════════════╣"},
        {15, 26, "║ 4 ║ A N A  M E N Ü     ║"},
        {16, 26, "╚═══╩════════════════════╝"}}},
      {&clearance_menu,
       {{5, 26, "╔════════════════════════╗"},
        {6, 26, "║    KESME BOŞLUĞU       ║"},
        {7, 26, "╚════════════════════════╝"},
        {11, 26, "╔═══╦═══════════════════════════╗"},
        {12, 26, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"},
        {13, 26, "╠═══╬═══════════════════════════╣"},
        {14, 26, "║ 2 ║ 3mm'den Büyük Saçlar için ║"},
        {15, 26, "╠═══╬═══════════════════════════╣"},
        {16, 26, "║ 3 ║   A N A  M E N Ü          ║"},
        {17, 26, "╚═══╩═══════════════════════════╝"}}},
      {&punch_menu,
       {{5, 26, "╔════════════════╗"},
        {6, 26, "║   ZIMBA BOYU   ║"},
        {7, 26, "╚════════════════╝"},
        {11, 26, "╔═══╦═══════════════════════════╗"},
        {12, 26, "║ 1 ║ Zımba Burç İçinde Değilse ║"},
        {13, 26, "╠═══╬═══════════════════════════╣"},
        {14, 26, "║ 2 ║ Zımba Burç İçinde İse     ║"},
        {15, 26, "╠═══╬═══════════════════════════╣"},
        {16, 26, "║ 3 ║   A N A  M E N Ü          ║"},
        {17, 26, "╚═══╩═══════════════════════════╝"}}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.menu->name);
    const std::string drawn_at = time();
    term.keys("0", clock.now + 1'000'000);
    EXPECT_EQ(run(Next::to(*c.menu)), Next::to(*c.menu));
    std::vector<Placed> expected = menu_frame("12-23-2026", drawn_at);
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expect_screen(term.shown, expected);
    EXPECT_EQ(term.shown.row(), 21);
    EXPECT_EQ(term.shown.col(), 40);
    for (int r = 1; r <= Screen::kRows; ++r) EXPECT_TRUE(has_attr(term.shown, r, 1, 80, 0x07));
  }
}

TEST_F(Cutting, MenuKeysLeadToTheirScreens) {
  const struct {
    const Menu* menu;
    const char* keys;
    Next next;
  } cases[] = {
      {&cutting::menu, "1", Next::to(clearance_menu)},
      {&cutting::menu, "2", Next::input(cutting_force)},
      {&cutting::menu, "3", Next::to(punch_menu)},
      {&cutting::menu, "4", Next::to(shell::Frame::MainMenu)},
      {&clearance_menu, "1", Next::input(clearance_thin)},
      {&clearance_menu, "2", Next::input(clearance_thick)},
      {&clearance_menu, "3", Next::to(cutting::menu)},  // labelled as the main menu
      {&punch_menu, "1", Next::input(punch_free)},
      {&punch_menu, "2", Next::input(punch_guided)},
      {&punch_menu, "3", Next::to(cutting::menu)},  // labelled as the main menu
      // Keys that match no item draw the same menu again.
      {&cutting::menu, "5", Next::to(cutting::menu)},
      {&cutting::menu, "0", Next::to(cutting::menu)},
      {&cutting::menu, "%", Next::to(cutting::menu)},
      {&clearance_menu, "4", Next::to(clearance_menu)},
      {&clearance_menu, "a", Next::to(clearance_menu)},
      {&punch_menu, "4", Next::to(punch_menu)},
      {&punch_menu, "\r", Next::to(punch_menu)},
  };
  for (const auto& c : cases) {
    term.keys(c.keys);
    EXPECT_EQ(run(Next::to(*c.menu)), c.next) << c.menu->name << ", key " << c.keys;
  }
}

// --- Input screens ---------------------------------------------------------

TEST_F(Cutting, ClearanceInputWithPlainPrompts) {
  for (const Calculation* calc : {&clearance_thin, &clearance_thick}) {
    SCOPED_TRACE(calc->name);
    enter(*calc, "36\r2\r");
    expect_screen(screen(), {{2, 68, "12-23-2026"},
                             {3, 69, "09:30:16"},
                             {7, 26, "╔═══════════════╗"},
                             {8, 26, "║ KESME BOŞLUĞU ║"},
                             {9, 26, "╚═══════════════╝"},
                             {11, 26, "KESME MUKAVEMETİ (KG/MM²) :36"},
                             {12, 26, "SAÇ KALINLIĞI             :2"}});
    EXPECT_EQ(numbers[shell::Num::ShearStrength], 36.0f);
    EXPECT_EQ(numbers[shell::Num::SheetThickness], 2.0f);
  }
}

TEST_F(Cutting, CuttingForceInputWithSevenPlainPrompts) {
  enter(cutting_force, "2\r10\r20\r30\r40\r50\r0\r");
  expect_screen(screen(), {{2, 68, "12-23-2026"},
                           {3, 69, "09:30:16"},
                           {7, 26, "╔═══════════════════╗"},
                           {8, 26, "║  KESME HESAPLARI  ║"},
                           {9, 26, "╚═══════════════════╝"},
                           {11, 26, "SAÇ KALINLIĞI     :2"},
                           {12, 26, "1. K E N A R      :10"},
                           {13, 26, "2. K E N A R      :20"},
                           {14, 26, "3. K E N A R      :30"},
                           {15, 26, "4. K E N A R      :40"},
                           {16, 26, "5. K E N A R      :50"},
                           {17, 26, "TOPLAM  K E N A R :0"}});
  using shell::Num;
  EXPECT_EQ(numbers[Num::SecondSheetThickness], 2.0f);
  EXPECT_EQ(numbers[Num::Edge5], 50.0f);
  EXPECT_EQ(numbers[Num::SheetThickness], 0.0f);  // not the clearance's number
}

TEST_F(Cutting, PunchInputTitlesDifferPromptsAsk) {
  const struct {
    const Calculation* calc;
    const char* top;
    const char* title;
    const char* bottom;
  } cases[] = {
      {&punch_free, "╔═══════════════╗", "║ ZIMBA BOYU    ║", "╚═══════════════╝"},
      {&punch_guided, "╔════════════╗", "║ ZIMBA BOYU ║", "╚════════════╝"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calc->name);
    enter(*c.calc, "10000\r21500\r100\r");
    expect_screen(screen(), {{2, 68, "12-23-2026"},
                             {3, 69, "09:30:16"},
                             {7, 26, c.top},
                             {8, 26, c.title},
                             {9, 26, c.bottom},
                             {11, 26, "KESME KUVVETİ (KG)      :? 10000"},
                             {12, 26, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :? 21500"},
                             {13, 26, "ATALET MOMENTİ (MM4) :? 100"}});
  }
}

// --- Results ---------------------------------------------------------------

TEST_F(Cutting, ResultValues) {
  const struct {
    const Calculation* calc;
    const char* typed;
    int row, col;
    const char* value;
  } cases[] = {
      {&clearance_thin, "36\r2\r", 11, 45, " .06 "},
      {&clearance_thick, "36\r4\r", 11, 45, " .179325 "},
      {&clearance_thin, "36\r0\r", 11, 45, " 0 "},
      {&clearance_thick, "36\r0\r", 11, 45, "-.000675 "},
      {&clearance_thin, "0\r2\r", 11, 45, " 0 "},
      {&clearance_thick, "0\r4\r", 11, 45, " 0 "},
      // The item decides the formula, whatever the thickness.
      {&clearance_thin, "36\r5\r", 11, 45, " .15 "},
      {&clearance_thick, "100\r1\r", 11, 45, " .073875 "},
      {&cutting_force, "2\r10\r20\r30\r40\r50\r0\r", 11, 48, " 12600 "},
      {&cutting_force, "2\r10\r20\r30\r40\r50\r0\r", 13, 48, " 2520 "},
      {&cutting_force, "1\r0\r0\r0\r0\r0\r100\r", 11, 48, " 4200 "},
      {&cutting_force, "1\r0\r0\r0\r0\r0\r100\r", 13, 48, " 840 "},
      {&cutting_force, "0\r10\r20\r30\r40\r50\r60\r", 11, 48, " 0 "},
      {&cutting_force, "0\r10\r20\r30\r40\r50\r60\r", 13, 48, " 0 "},
      {&punch_free, "10000\r21500\r100\r", 11, 43, " 46.04144 "},
      {&punch_guided, "10000\r21500\r100\r", 11, 43, " 65.11243 "},
      {&punch_free, "10000\r0\r100\r", 11, 43, " 0 "},
      {&punch_guided, "10000\r21500\r0\r", 11, 43, " 0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.calc->name) + " <- " + c.typed);
    enter(*c.calc, c.typed);
    EXPECT_EQ(run(Next::result(*c.calc)), Next::to(*c.calc->back));
    EXPECT_TRUE(ends_row(screen(), c.row, c.col, c.value));
  }
}

TEST_F(Cutting, ClearanceResultScreen) {
  enter(clearance_thin, "36\r2\r");
  clock.now += 4'000'000;  // the result shows the time it is drawn
  run(Next::result(clearance_thin));
  expect_screen(screen(), {{4, 68, "12-23-2026"},
                           {5, 69, "09:30:20"},
                           {7, 26, "╔═══════════════╗"},
                           {8, 26, "║ KESME BOŞLUĞU ║"},
                           {9, 26, "╚═══════════════╝"},
                           {10, 26, "╔═════════════════╗"},
                           {11, 26, "║ Kesme Boşluğu : ║ .06"},
                           {12, 26, "╚═════════════════╝"},
                           {23, 25, "DEVAM İÇİN BİR TUŞA BASINIZ"},
                           {23, 55, "...."}});
  EXPECT_TRUE(has_attr(screen(), 23, 25, 27, 0x09));
  EXPECT_TRUE(has_attr(screen(), 23, 55, 4, 0x89));
  EXPECT_TRUE(has_attr(screen(), 11, 26, 25, 0x07));
  EXPECT_EQ(screen().attr(), 0x07);
}

TEST_F(Cutting, CuttingForceResultScreenScrollsForTheWaitNotice) {
  enter(cutting_force, "2\r10\r20\r30\r40\r50\r0\r");
  run(Next::result(cutting_force));
  // The notice's two line ends on row 25 moved the header up two rows.
  expect_screen(screen(), {{2, 68, "12-23-2026"},
                           {3, 69, "09:30:16"},
                           {7, 26, "╔═════════════════════╗"},
                           {8, 26, "║   KESME HESAPLARI   ║"},
                           {9, 26, "╚═════════════════════╝"},
                           {10, 26, "╔════════════════════╗"},
                           {11, 26, "║ KESME KUVVETİ  :   ║ 12600"},
                           {12, 26, "╠════════════════════╣"},
                           {13, 26, "║ SIYIRMA KUVVETİ:   ║ 2520"},
                           {14, 26, "╚════════════════════╝"},
                           {25, 25, "LÜTFEN BEKLEYİNİZ"},
                           {25, 43, "...."}});
  EXPECT_TRUE(has_attr(screen(), 25, 25, 17, 0x09));
  EXPECT_TRUE(has_attr(screen(), 25, 43, 4, 0x89));

  // The menu that follows clears row 25 too.
  term.keys("4");
  run(Next::to(cutting::menu));
  EXPECT_TRUE(ends_row(screen(), 25, 1, ""));
}

// --- Result waits ------------------------------------------------------------

TEST_F(Cutting, ResultWaitsItsTimeWithoutAKey) {
  const struct {
    const Calculation* calc;
    const char* typed;
    int ticks;
  } cases[] = {
      {&clearance_thick, "36\r4\r", 182},
      {&punch_guided, "1\r1\r1\r", 182},
      {&cutting_force, "1\r1\r1\r1\r1\r1\r1\r", 364},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calc->name);
    enter(*c.calc, c.typed);
    const std::int64_t drawn = clock.now;
    EXPECT_EQ(run(Next::result(*c.calc)), Next::to(*c.calc->back));
    // Counted from the first tick after the wait began.
    EXPECT_GT(clock.now - drawn, c.ticks * kTickUs);
    EXPECT_LE(clock.now - drawn, (c.ticks + 1) * (kTickUs + 1));
  }
}

TEST_F(Cutting, DigitDuringTheWaitSelectsTheNextMenuItemAtOnce) {
  enter(clearance_thin, "36\r2\r");
  const std::int64_t pressed = clock.now + 3'000'000;
  term.keys("2", pressed);
  EXPECT_EQ(run(Next::result(clearance_thin)), Next::to(clearance_menu));
  EXPECT_EQ(clock.now, pressed);
  // The clearance menu takes the "2" without waiting (the script is empty).
  EXPECT_EQ(run(Next::to(clearance_menu)), Next::input(clearance_thick));
  EXPECT_EQ(numbers[shell::Num::MenuChoice], 2.0f);
}

TEST_F(Cutting, OtherKeyDuringTheWaitRedrawsTheMenuOnce) {
  enter(cutting_force, "1\r1\r1\r1\r1\r1\r1\r");
  term.keys("x", clock.now + 1'000'000);
  EXPECT_EQ(run(Next::result(cutting_force)), Next::to(cutting::menu));
  EXPECT_EQ(run(Next::to(cutting::menu)), Next::to(cutting::menu));
  EXPECT_THROW(run(Next::to(cutting::menu)), ScriptExhausted);
}

TEST_F(Cutting, ModifierAloneEndsTheWaitAndLeavesNoKey) {
  enter(punch_free, "1\r1\r1\r");
  const std::int64_t pressed = clock.now + 500'000;
  term.key_down(pressed);
  EXPECT_EQ(run(Next::result(punch_free)), Next::to(punch_menu));
  EXPECT_EQ(clock.now, pressed);
  EXPECT_THROW(run(Next::to(punch_menu)), ScriptExhausted);
}

TEST_F(Cutting, KeyTypedBeforeTheWaitDoesNotShortenIt) {
  term.keys("36\r2\r1");  // the "1" comes before the result is drawn
  ASSERT_EQ(run(Next::input(clearance_thin)), Next::result(clearance_thin));
  const std::int64_t drawn = clock.now;
  EXPECT_EQ(run(Next::result(clearance_thin)), Next::to(clearance_menu));
  EXPECT_GT(clock.now - drawn, 182 * kTickUs);
  EXPECT_EQ(run(Next::to(clearance_menu)), Next::input(clearance_thin));
}

// --- Failing formulas ----------------------------------------------------------

TEST_F(Cutting, FailingFormulaEndsWithTheErrorReport) {
  const struct {
    const Calculation* calc;
    const char* typed;
    int label_row;
    const char* report;
  } cases[] = {
      {&clearance_thin, "-36\r2\r", 11,
       "Illegal function call in module KALIP    at address 1A2B:0310"},
      {&clearance_thick, "-1\r4\r", 11,
       "Illegal function call in module KALIP    at address 1A2B:0320"},
      {&cutting_force, "1E30\r1E30\r0\r0\r0\r0\r0\r", 11,
       "Overflow in module KALIP    at address 1A2B:0330"},
      {&punch_free, "0\r21500\r100\r", 11,
       "Division by zero in module KALIP    at address 1A2B:0340"},
      {&punch_free, "0\r0\r100\r", 11, "Overflow in module KALIP    at address 1A2B:0340"},
      {&punch_guided, "-10000\r21500\r100\r", 11,
       "Illegal function call in module KALIP    at address 1A2B:0350"},
      {&punch_guided, "0\r21500\r100\r", 11,
       "Division by zero in module KALIP    at address 1A2B:0350"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.calc->name) + " <- " + c.typed);
    FakeClock fresh_clock;
    FakeTerminal fresh_term{fresh_clock};
    Console fresh{fresh_term, fresh_clock};
    shell::Numbers n;
    fresh_term.keys(c.typed);
    fresh_term.keys("x", 60'000'000);  // the key that ends the report
    int status = -1;
    try {
      shell::run(fresh, n, dies::main_menu(), Next::input(*c.calc));
    } catch (const ProgramEnd& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 1);
    const Screen& s = fresh.screen();
    // The label stays; the report starts on the row below it.
    EXPECT_TRUE(has_text(s, c.label_row, 26, "║"));
    EXPECT_TRUE(ends_row(s, c.label_row + 1, 1, c.report));
    EXPECT_TRUE(ends_row(s, c.label_row + 2, 1, ""));
    EXPECT_TRUE(ends_row(s, c.label_row + 3, 1, "Hit any key to return to system"));
    EXPECT_TRUE(fresh_term.script_empty());
  }
}

}  // namespace
}  // namespace kalip::testing
