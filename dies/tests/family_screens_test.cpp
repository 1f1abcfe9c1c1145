// The screens of every family through the same pieces, one table with a
// row per family for each piece: the menus and their keys, the input and
// result screens, the result wait, a digit during the wait and a failing
// formula.
#include <gtest/gtest.h>

#include <utility>

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using checks::Rig;
using screens::Calculation;
using screens::Menu;
using screens::Next;
using screens::Num;

// The true tick is a fraction of a microsecond longer, so this serves as a lower bound per tick,
// and kTickUs + 1 as the upper one.
constexpr std::int64_t kTickUs = 54'925;  // one 18.2 Hz tick, rounded down

// `text` at (row, col) and nothing after it on the row.
::testing::AssertionResult ends_row(const Screen& s, int row, int col, const std::string& text) {
  // Counted in code page cells, not bytes: a Turkish letter or a box character takes several bytes
  // in UTF-8 but one column on the screen.
  const std::size_t used = cp857::text(text).size();
  // Pads with blanks through column 80. An 18-cell label at column 26 gets 81 - 26 - 18 = 37
  // blanks, filling columns 44 to 80. The text must fit on the row, because the subtraction is
  // unsigned.
  return checks::has_text(s, row, col, text + std::string(81 - col - used, ' '));
}

// Types `typed` into the input screen of `calc`.
void enter(Rig& rig, const Calculation& calc, const char* typed) {
  // Each carriage return ends one entry, so `typed` needs as many of them as the calculation has
  // prompts. The numbers stay in the rig, where the later run of the result screen finds them.
  rig.term.keys(typed);
  // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
  ASSERT_EQ(rig.run(Next::input(calc)), Next::result(calc));
}

// --- Menus ----------------------------------------------------------------

TEST(FamilyScreens, MenusDrawnCellByCell) {
  // The rows are written out as literals rather than taken from the menu tables, so a change to a
  // table's text or position shows up here. Header and prompt are added in the loop, being common
  // to the menus.
  const struct {
    const Menu* menu;
    int prompt_row;
    std::vector<Expected> lines;
  } cases[] = {
      {&cutting::menu,
       21,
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
      {&cutting::clearance_menu,
       21,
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
      {&cutting::punch_menu,
       21,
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
      // Seven items reach row 21: the prompt stands on row 23.
      {&drawing::menu,
       23,
       {{4, 26, "╔═════════════════════════╗"},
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
        {21, 26, "╚═══╩════════════════════╝"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu->name);
    Rig rig;
    // Taken before the run, while the clock still reads the time at which the menu will be drawn;
    // the scripted key comes a second later.
    const auto head = checks::header(rig, 2);
    rig.term.keys("0", rig.clock.now + 1'000'000);
    // "0" matches no item, so the run ends by asking for the same menu again. That gives a way to
    // stop after one drawing without going to another screen.
    EXPECT_EQ(rig.run(Next::to(*c.menu)), Next::to(*c.menu));
    // The comparison covers the whole screen: a leftover character outside the header, the boxes
    // and the prompt fails it as well.
    checks::expect_screen(rig.term.shown,
                          head + c.lines +
                              std::vector<Expected>{{c.prompt_row, 26, "S E Ç İ M İ N İ Z  [ ]"}});
    EXPECT_EQ(rig.term.shown.row(), c.prompt_row);
    // The cursor column is pinned apart from the text. It falls within the prompt, which starts at
    // column 26 and opens its bracket at column 45.
    EXPECT_EQ(rig.term.shown.col(), 40);
    // Checks the attribute of all 80 columns on every row, blanks included, since the text
    // comparison above names only characters.
    for (int r = 1; r <= Screen::kRows; ++r)
      EXPECT_TRUE(checks::has_attr(rig.term.shown, r, 1, 80, 0x07));
  }
}

// Runs a menu for a single key and looks only at the destination it returns; the destination
// itself is not drawn. The rows cover chosen items, the way back up, and keys that must leave the
// user where they were.
TEST(FamilyScreens, MenuKeysLeadToTheirScreens) {
  const Next main = Next::to(screens::Frame::MainMenu);
  // Where a menu has n items, the digit n + 1 is the boundary case: cutting::menu has four, so "4"
  // leaves for the main menu and "5" draws the same menu again. Letters, blanks, punctuation and
  // the Enter key take the same path as an unused digit.
  const struct {
    const Menu* menu;
    const char* key;
    Next next;
  } cases[] = {
      {&cutting::menu, "1", Next::to(cutting::clearance_menu)},
      {&cutting::menu, "2", Next::input(cutting::cutting_force)},
      {&cutting::menu, "3", Next::to(cutting::punch_menu)},
      {&cutting::menu, "4", main},
      {&cutting::clearance_menu, "1", Next::input(cutting::clearance_thin)},
      {&cutting::clearance_menu, "2", Next::input(cutting::clearance_thick)},
      {&cutting::clearance_menu, "3", Next::to(cutting::menu)},  // labelled as the main menu
      {&cutting::punch_menu, "1", Next::input(cutting::punch_free)},
      {&cutting::punch_menu, "2", Next::input(cutting::punch_guided)},
      {&cutting::punch_menu, "3", Next::to(cutting::menu)},  // labelled as the main menu
      {&bending::menu, "1", Next::input(bending::force)},
      {&bending::menu, "2", main},
      {&drawing::menu, "3", Next::to(drawing::force_menu)},
      {&drawing::menu, "5", Next::input(drawing::speed)},
      {&drawing::menu, "7", main},
      {&drawing::force_menu, "2", Next::input(drawing::rectangular)},
      {&drawing::force_menu, "4", Next::to(drawing::menu)},  // labelled as the main menu
      {&flanging::menu, "1", Next::input(flanging::force)},
      {&flanging::menu, "2", main},
      {&curling::menu, "4", Next::input(curling::entering_length)},
      {&curling::menu, "5", main},
      // Keys that match no item draw the same menu again.
      {&cutting::menu, "5", Next::to(cutting::menu)},
      {&cutting::menu, "0", Next::to(cutting::menu)},
      {&cutting::menu, "%", Next::to(cutting::menu)},
      {&cutting::clearance_menu, "4", Next::to(cutting::clearance_menu)},
      {&cutting::clearance_menu, "a", Next::to(cutting::clearance_menu)},
      {&cutting::punch_menu, "4", Next::to(cutting::punch_menu)},
      {&cutting::punch_menu, "\r", Next::to(cutting::punch_menu)},
      {&bending::menu, "3", Next::to(bending::menu)},
      {&bending::menu, "0", Next::to(bending::menu)},
      {&bending::menu, "a", Next::to(bending::menu)},
      {&bending::menu, " ", Next::to(bending::menu)},
      {&bending::menu, "\r", Next::to(bending::menu)},
      {&drawing::menu, "8", Next::to(drawing::menu)},
      {&drawing::menu, "9", Next::to(drawing::menu)},
      {&drawing::menu, "0", Next::to(drawing::menu)},
      {&drawing::menu, "x", Next::to(drawing::menu)},
      {&drawing::force_menu, "5", Next::to(drawing::force_menu)},
      {&drawing::force_menu, " ", Next::to(drawing::force_menu)},
      {&flanging::menu, "3", Next::to(flanging::menu)},
      {&curling::menu, "6", Next::to(curling::menu)},
  };
  for (const auto& c : cases) {
    // A new rig for each row keeps a key or a stored menu choice from one case out of the next.
    Rig rig;
    rig.term.keys(c.key);
    EXPECT_EQ(rig.run(Next::to(*c.menu)), c.next) << c.menu->name << ", key " << c.key;
  }
}

// --- Input and result screens -------------------------------------------------

struct Screens {
  const Calculation* calc;
  // One entry per prompt, each ended by a carriage return: "36\r2\r" answers two prompts. An entry
  // may be empty, as the fifth one of bending::force is.
  const char* typed;
  // Holds the title, the prompts and the typed characters echoed after them. Some prompts are
  // followed by "? " before the echo and others are not, so the expected text has to include it.
  std::vector<Expected> input;   // the input screen below its header
  std::vector<std::pair<Num, float>> stored;
  // Leaving it empty skips the result half of the test for that row, while its input screen and
  // stored numbers are still checked.
  std::vector<Expected> result;  // the result screen below its header and notice; none to skip
};

// Result values are spelled as they appear on the screen: .06 has no leading zero, and some
// values, such as "2112 ", carry a trailing blank. Blank cells compare equal either way, so that
// trailing blank alone cannot make a row fail.
const Screens kScreens[] = {
    {&cutting::clearance_thin,
     "36\r2\r",
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ KESME BOŞLUĞU ║"},
      {9, 26, "╚═══════════════╝"},
      {11, 26, "KESME MUKAVEMETİ (KG/MM²) :36"},
      {12, 26, "SAÇ KALINLIĞI             :2"}},
     {{Num::ShearStrength, 36.0f}, {Num::SheetThickness, 2.0f}},
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ KESME BOŞLUĞU ║"},
      {9, 26, "╚═══════════════╝"},
      {10, 26, "╔═════════════════╗"},
      {11, 26, "║ Kesme Boşluğu : ║ .06"},
      {12, 26, "╚═════════════════╝"}}},
    {&cutting::clearance_thick,
     "36\r2\r",
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ KESME BOŞLUĞU ║"},
      {9, 26, "╚═══════════════╝"},
      {11, 26, "KESME MUKAVEMETİ (KG/MM²) :36"},
      {12, 26, "SAÇ KALINLIĞI             :2"}},
     {{Num::ShearStrength, 36.0f}, {Num::SheetThickness, 2.0f}},
     {}},
    // The notice's two line ends on row 25 move the result header up two rows.
    {&cutting::cutting_force,
     "2\r10\r20\r30\r40\r50\r0\r",
     {{7, 26, "╔═══════════════════╗"},
      {8, 26, "║  KESME HESAPLARI  ║"},
      {9, 26, "╚═══════════════════╝"},
      {11, 26, "SAÇ KALINLIĞI     :2"},
      {12, 26, "1. K E N A R      :10"},
      {13, 26, "2. K E N A R      :20"},
      {14, 26, "3. K E N A R      :30"},
      {15, 26, "4. K E N A R      :40"},
      {16, 26, "5. K E N A R      :50"},
      {17, 26, "TOPLAM  K E N A R :0"}},
     {{Num::SecondSheetThickness, 2.0f}, {Num::Edge5, 50.0f}, {Num::SheetThickness, 0.0f}},
     {{7, 26, "╔═════════════════════╗"},
      {8, 26, "║   KESME HESAPLARI   ║"},
      {9, 26, "╚═════════════════════╝"},
      {10, 26, "╔════════════════════╗"},
      {11, 26, "║ KESME KUVVETİ  :   ║ 12600"},
      {12, 26, "╠════════════════════╣"},
      {13, 26, "║ SIYIRMA KUVVETİ:   ║ 2520"},
      {14, 26, "╚════════════════════╝"}}},
    // The punch-length titles differ, the prompts ask.
    {&cutting::punch_free,
     "10000\r21500\r100\r",
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ ZIMBA BOYU    ║"},
      {9, 26, "╚═══════════════╝"},
      {11, 26, "KESME KUVVETİ (KG)      :? 10000"},
      {12, 26, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :? 21500"},
      {13, 26, "ATALET MOMENTİ (MM4) :? 100"}},
     {},
     {{7, 26, "╔════════════╗"},
      {8, 26, "║ ZIMBA BOYU ║"},
      {9, 26, "╚════════════╝"},
      {10, 26, "╔═══════════════╗"},
      {11, 26, "║ Zımba Boyu  : ║ 46.04144"},
      {12, 26, "╚═══════════════╝"}}},
    {&cutting::punch_guided,
     "10000\r21500\r100\r",
     {{7, 26, "╔════════════╗"},
      {8, 26, "║ ZIMBA BOYU ║"},
      {9, 26, "╚════════════╝"},
      {11, 26, "KESME KUVVETİ (KG)      :? 10000"},
      {12, 26, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :? 21500"},
      {13, 26, "ATALET MOMENTİ (MM4) :? 100"}},
     {},
     {}},
    // An empty entry is 0.
    {&bending::force,
     "10\r20\r30\r0\r\r60\r2\r40\r",
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ BÜKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {12, 26, "1. KENAR                :? 10"},
      {13, 26, "2. KENAR                :? 20"},
      {14, 26, "3. KENAR                :? 30"},
      {15, 26, "4. KENAR                :? 0"},
      {16, 26, "5. KENAR                :? "},
      {17, 26, "TOPLAM KENAR            :? 60"},
      {18, 26, "SAÇ KALINLIĞI           :? 2"},
      {19, 26, "ÇEKME DAYANIMI          :? 40"}},
     {{Num::Edge5, 0.0f}, {Num::TotalEdge, 60.0f}, {Num::TensileStrength, 40.0f}},
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ BÜKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {10, 26, "╔════════════════╗"},
      {11, 26, "║ BÜKME KUVVETİ: ║ 2112 "},
      {12, 26, "╚════════════════╝"}}},
    // The long prompts put the input screen at column 15; the result screen
    // stands at column 26 like every other.
    {&drawing::speed,
     "40\r20\r100\r",
     {{7, 15, "╔════════════╗"},
      {8, 15, "║ ÇEKME HIZI ║"},
      {9, 15, "╚════════════╝"},
      {11, 15, "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)               :? 40"},
      {12, 15, "ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE:? 20"},
      {13, 15, "KURS YÜKSEKLİĞİ                                      :? 100"}},
     {},
     {{7, 26, "╔════════════╗"},
      {8, 26, "║ ÇEKME HIZI ║"},
      {9, 26, "╚════════════╝"},
      {10, 26, "╔══════════════════════╗"},
      {11, 26, "║ Çekme Hızı (MM/SN) : ║ 168 "},
      {12, 26, "╚══════════════════════╝"}}},
    {&drawing::rectangular,
     "40\r60\r5\r40\r1\r1\r",
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ ÇEKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {11, 26, "KISA KENAR     :? 40"},
      {12, 26, "UZUN KENAR     :? 60"},
      {13, 26, "KÖŞE RADÜSÜ    :? 5"},
      {14, 26, "ÇEKME DAYANIMI :? 40"},
      {15, 26, "SAÇ KALINLIĞI  :? 1"},
      {16, 26, "KAT SAYI       :? 1"}},
     {},
     {{7, 26, "╔═══════════════╗"},
      {8, 26, "║ ÇEKME KUVVETİ ║"},
      {9, 26, "╚═══════════════╝"},
      {10, 26, "╔═════════════════╗"},
      {11, 26, "║ Çekme Kuvveti : ║ 9256 "},
      {12, 26, "╚═════════════════╝"}}},
    {&flanging::force,
     "1\r20\r10\r40\r",
     {{7, 26, "╔═══════════════════╗"},
      {8, 26, "║ KENARLAMA KUVVETİ ║"},
      {9, 26, "╚═══════════════════╝"},
      {12, 26, "SAÇ KALINLIĞI           :? 1"},
      {13, 26, "ORTALAMA KENARLAMA ÇAPI :? 20"},
      {14, 26, "DELME ÇAPI              :? 10"},
      {15, 26, "ÇEKME DAYANIMI          :? 40"}},
     {},
     {{7, 26, "╔═══════════════════╗"},
      {8, 26, "║ KENARLAMA KUVVETİ ║"},
      {9, 26, "╚═══════════════════╝"},
      {10, 26, "╔═════════════════════╗"},
      {11, 26, "║ KENARLAMA KUVVETİ : ║ 828.9601 "},
      {12, 26, "╚═════════════════════╝"}}},
    {&curling::neutral_radius,
     "10\r.5\r2\r",
     {{7, 26, "╔═══════════════════════╗"},
      {8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
      {9, 26, "╚═══════════════════════╝"},
      {12, 26, "DIŞ BÜKÜM RADÜSÜ :? 10"},
      {13, 26, "KATSAYI          :? .5"},
      {14, 26, "SAÇ KALINLIĞI    :? 2"}},
     {},
     {{7, 26, "╔═══════════════════════╗"},
      {8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
      {9, 26, "╚═══════════════════════╝"},
      {10, 26, "╔═════════════════════════╗"},
      {11, 26, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "},
      {12, 26, "╚═════════════════════════╝"}}},
};

// Follows one calculation through both of its screens on a single rig: type the entries, compare
// the input screen, check the stored numbers, then draw the result from those numbers and compare
// again. The order matters, because running the result screen replaces what the input screen left
// on the console.
TEST(FamilyScreens, InputAndResultScreens) {
  for (const Screens& c : kScreens) {
    const Calculation& calc = *c.calc;
    SCOPED_TRACE(calc.name);
    Rig rig;
    // The header must be read before the entries are typed, so that it holds the time at which the
    // input screen is drawn.
    const auto input_head = checks::header(rig, 2);
    enter(rig, calc, c.typed);
    // The input run only returns the result as the next screen without drawing it, so the console
    // still shows the prompts with their entries.
    checks::expect_screen(rig.screen(), input_head + c.input);
    // Exact float comparison is fine here: the stored values in the table are small whole numbers,
    // which a float holds without rounding.
    for (const auto& [cell, value] : c.stored) EXPECT_EQ(rig.numbers[cell], value);
    if (c.result.empty()) continue;

    // Moving the clock four seconds makes the two headers differ, so a result screen that kept the
    // input screen's time would fail.
    rig.clock.now += 4'000'000;  // the result shows the time it is drawn
    const bool wait = calc.notice == screens::Notice::Wait;
    // Must follow the clock change and come before the run, which itself lets time pass. The date
    // stands on the given row and the time on the row below: rows 2 and 3 with the wait notice, 4
    // and 5 with the other.
    const auto result_head = checks::header(rig, wait ? 2 : 4);
    // No key is left in the script, so the result's wait runs out by itself before the menu is
    // returned.
    EXPECT_EQ(rig.run(Next::result(calc)), Next::to(*calc.back));
    const std::vector<Expected> notice =
        wait ? std::vector<Expected>{{25, 25, "LÜTFEN BEKLEYİNİZ"}, {25, 43, "...."}}
             : checks::continue_notice();
    checks::expect_screen(rig.screen(), result_head + notice + c.result);
    const int row = wait ? 25 : 23;
    // The notice text and its dots are checked as two spans. With the wait notice, 17 cells from
    // column 25 end at column 41 and the dots start at 43; with the other, 27 cells end at 51 and
    // the dots start at 55.
    EXPECT_TRUE(checks::has_attr(rig.screen(), row, 25, wait ? 17 : 27, 0x09));
    // The dots carry the attribute of the text with its high bit set, 0x89 against 0x09.
    EXPECT_TRUE(checks::has_attr(rig.screen(), row, wait ? 43 : 55, 4, 0x89));
    EXPECT_TRUE(checks::has_attr(rig.screen(), 11, 26, 25, 0x07));
    // The console's current attribute must be back to its plain value, or whatever is written next
    // would take the colour of the notice.
    EXPECT_EQ(rig.screen().attr(), 0x07);
  }
}

// --- The result wait -------------------------------------------------------------

TEST(FamilyScreens, ResultWaitsItsTimeWithoutAKey) {
  // At 18.2 ticks a second, ten seconds are 182 ticks and twenty are 364. Of these rows only
  // cutting_force waits the longer time.
  const struct {
    const Calculation* calc;
    const char* typed;
    int ticks;
  } cases[] = {
      {&cutting::clearance_thick, "36\r4\r", 182},
      {&cutting::punch_guided, "1\r1\r1\r", 182},
      {&cutting::cutting_force, "1\r1\r1\r1\r1\r1\r1\r", 364},
      {&bending::force, "10\r20\r30\r0\r0\r60\r2\r40\r", 182},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calc->name);
    Rig rig;
    enter(rig, *c.calc, c.typed);
    // Read after the entries, so that time spent on typing does not count towards the wait.
    const std::int64_t drawn = rig.clock.now;
    EXPECT_EQ(rig.run(Next::result(*c.calc)), Next::to(*c.calc->back));
    // Counted from the first tick after the wait began.
    EXPECT_GT(rig.clock.now - drawn, c.ticks * kTickUs);
    // The extra tick allows for a wait that begins between two ticks, and the extra microsecond
    // for the fraction dropped from kTickUs. For 182 ticks the limits are 9,996,350 and 10,051,458
    // microseconds.
    EXPECT_LE(rig.clock.now - drawn, (c.ticks + 1) * (kTickUs + 1));
  }
}

// A digit that cuts the wait short is the choice of the menu that follows:
// its screen comes without another key.
TEST(FamilyScreens, DigitDuringTheWaitChoosesFromTheNextMenuAtOnce) {
  // Rows lead to another calculation, to the same one again, to the main menu, and, with '6' on
  // the five-item curling menu, to no item at all.
  const struct {
    const Calculation* calc;
    const char* typed;
    char key;
    // Counted from the end of the entries. It has to be shorter than the result's wait, or the
    // wait would run out before the key arrives.
    std::int64_t after_us;
    Next next;
  } cases[] = {
      {&cutting::clearance_thin, "36\r2\r", '2', 3'000'000, Next::input(cutting::clearance_thick)},
      {&bending::force, "1\r1\r1\r1\r1\r1\r1\r1\r", '1', 2'000'000, Next::input(bending::force)},
      {&drawing::rectangular, "40\r60\r5\r40\r1\r1\r", '2', 1'000'000,
       Next::input(drawing::rectangular)},
      {&flanging::force, "1\r20\r10\r40\r", '2', 500'000, Next::to(screens::Frame::MainMenu)},
      {&curling::entering_length, "10\r90\r", '4', 3'000'000, Next::input(curling::entering_length)},
      {&curling::developed_length, "12.5\r30\r", '2', 3'000'000,
       Next::input(curling::developed_length)},
      {&curling::force, "50\r10\r2\r40\r", '5', 3'000'000, Next::to(screens::Frame::MainMenu)},
      {&curling::force, "50\r10\r2\r40\r", '6', 3'000'000, Next::to(curling::menu)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.calc->name << ", key " << c.key);
    Rig rig;
    enter(rig, *c.calc, c.typed);
    // An absolute clock time, taken after the entries because typing may already have moved the
    // clock.
    const std::int64_t pressed = rig.clock.now + c.after_us;
    rig.term.keys(std::string(1, c.key), pressed);
    // The digit ends the wait but does not change where the result screen leads: it still returns
    // its own menu, and the choice is made there.
    EXPECT_EQ(rig.run(Next::result(*c.calc)), Next::to(*c.calc->back));
    // Equality shows that the wait stops at the moment of the key press, without running on to the
    // next tick or to its full length.
    EXPECT_EQ(rig.clock.now, pressed);
    // The menu takes the digit without waiting (the script is empty).
    EXPECT_EQ(rig.run(Next::to(*c.calc->back)), c.next);
    // The digit is stored as a number, '2' as 2. This holds for '6' as well, where the choice
    // matches no item and the menu is drawn again.
    EXPECT_EQ(rig.numbers[Num::MenuChoice], static_cast<float>(c.key - '0'));
  }
}

// --- Failing formulas ------------------------------------------------------------

TEST(FamilyScreens, FailingFormulaEndsWithTheErrorReport) {
  // The entries themselves are accepted; the calculation is what fails. 1E30 fits a float, whose
  // limit is about 3.4E38, but a product of two such values does not. Punch_free with a force of 0
  // expects a division by zero, and with a modulus of 0 as well it expects an overflow;
  // curling::force has a similar pair.
  const struct {
    const Calculation* calc;
    const char* typed;
    const char* report;
  } cases[] = {
      {&cutting::clearance_thin, "-36\r2\r",
       "Illegal function call in module KALIP    at address 1A2B:0310"},
      {&cutting::clearance_thick, "-1\r4\r",
       "Illegal function call in module KALIP    at address 1A2B:0320"},
      {&cutting::cutting_force, "1E30\r1E30\r0\r0\r0\r0\r0\r",
       "Overflow in module KALIP    at address 1A2B:0330"},
      {&cutting::punch_free, "0\r21500\r100\r",
       "Division by zero in module KALIP    at address 1A2B:0340"},
      {&cutting::punch_free, "0\r0\r100\r", "Overflow in module KALIP    at address 1A2B:0340"},
      {&cutting::punch_guided, "-10000\r21500\r100\r",
       "Illegal function call in module KALIP    at address 1A2B:0350"},
      {&cutting::punch_guided, "0\r21500\r100\r",
       "Division by zero in module KALIP    at address 1A2B:0350"},
      {&drawing::draws, "100\r0\r", "Division by zero in module KALIP    at address 3C01:0000"},
      {&curling::force, "50\r0\r2\r40\r",
       "Division by zero in module KALIP    at address 5E03:0000"},
      {&curling::force, "50\r0\r2\r0\r", "Overflow in module KALIP    at address 5E03:0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.calc->name) + " <- " + c.typed);
    Rig rig;
    rig.term.keys(c.typed);
    // Timed at 60 seconds, well apart from the typed entries, so that it is still waiting in the
    // script when the report asks for a key.
    rig.term.keys("x", 60'000'000);  // the key that ends the report
    // Starts at the input screen and lets the shell move on to the result by itself. A status of 1
    // also proves that the program ended through ProgramEnd, since run_to_end gives -1 otherwise.
    EXPECT_EQ(rig.run_to_end(Next::input(*c.calc)), 1);
    const Screen& s = rig.screen();
    // The label stays with no value after it; the report starts on the row
    // below.
    const screens::ResultLine& label = c.calc->result_box[1];
    // Blanks are required up to column 80, so a value or part of one printed before the failure
    // would be caught.
    EXPECT_TRUE(ends_row(s, label.row, 26, label.text));
    EXPECT_TRUE(ends_row(s, label.row + 1, 1, c.report));
    EXPECT_TRUE(ends_row(s, label.row + 2, 1, ""));
    // With the label on row 11, the report takes row 12, row 13 stays blank and this line stands
    // on row 14.
    EXPECT_TRUE(ends_row(s, label.row + 3, 1, "Hit any key to return to system"));
    // An empty script shows that the "x" was consumed, so the program waited for a key before it
    // ended.
    EXPECT_TRUE(rig.term.script_empty());
  }
}

}  // namespace
}  // namespace kalip::dies
