// The program from its start to its normal end, as the user sees it in a
// terminal.
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// The 80 cells of a row from column left + 1.
std::vector<std::string> row_cells(const Session& s, int row, int left) {
  // Index i of the result is column left + 1 + i, so two rows read with the same left can be
  // compared index by index.
  std::vector<std::string> out;
  for (int c = left + 1; c <= left + 80; ++c) out.push_back(s.cell(row, c).text);
  return out;
}

// Builds by whole strings because a piece such as "═" takes several bytes in UTF-8, which
// std::string(n, ch) cannot repeat. An n of 0 gives an empty string.
std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The 80 x 25 screen sits centred in a larger window; the rest of the
// window is blank in the terminal's own colours.
struct Area {
  // Both count the blank rows and columns before the screen, so screen row r is window row top +
  // r. A 40 x 132 window gives top 7 and left 26; a 25 x 80 window gives 0 and 0.
  int top, left;
  explicit Area(const Session& s) : top((s.rows() - 25) / 2), left((s.cols() - 80) / 2) {}
  bool inside(int r, int c) const { return r > top && r <= top + 25 && c > left && c <= left + 80; }
};

// One look at the whole window without waiting, so callers poll it through wait_for until drawing
// has finished.
bool every_cell_dark_blue(const Session& s) {
  const Area a(s);
  for (int r = 1; r <= s.rows(); ++r)
    for (int c = 1; c <= s.cols(); ++c) {
      const pty::Cell cell = s.cell(r, c);
      // Inside the area only the background counts, since the cells there may hold text. Outside
      // it a cell must be blank and must not be dark blue, which catches a fill that spills over
      // the edge.
      if (a.inside(r, c) ? !(cell.bg == kDarkBlue) : (cell.text != " " || cell.bg == kDarkBlue))
        return false;
    }
  return true;
}

// The marquee moved by k columns to the left between two looks at row 12.
bool shifted_left(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  // k starts at 1 because 0 would accept a row that has not moved, and stays below 40 so that at
  // least 41 of the 80 cells are compared. With k = 1, after[0..78] must equal before[1..79]; the
  // cell that entered at the right is not compared. Both rows must have the same length.
  for (std::size_t k = 1; k < 40; ++k) {
    bool same = true;
    for (std::size_t i = 0; i + k < before.size() && same; ++i) same = after[i] == before[i + k];
    if (same) return true;
  }
  return false;
}

// Window size given to the session, at least the 25 x 80 that Area centres within it.
struct Size {
  int rows, cols;
};

class OpeningScreen : public ::testing::TestWithParam<Size> {};

TEST_P(OpeningScreen, ShowsTheNoticeTheRulesAndAMovingMarqueeOnDarkBlue) {
  Session s(options(GetParam().rows, GetParam().cols));
  const Area a(s);
  const int top = a.top, left = a.left;
  // The cell checks below read the screen once, so the text and then the full background have to
  // be there first.
  ASSERT_TRUE(s.wait_text(top + 20, kContinue, left + 25, kLong)) << pty::dump(s);
  ASSERT_TRUE(s.wait_for([&] { return every_cell_dark_blue(s); }, kLong)) << pty::dump(s);

  // The 27 columns of the prompt, 25 to 51, are steady; the four dots at 53 to 56 are the part
  // that blinks. Blanks are skipped because they show no foreground.
  for (int c = 25; c < 25 + 27; ++c) {
    pty::Cell cell = s.cell(top + 20, left + c);
    if (cell.text == " ") continue;
    EXPECT_EQ(cell.fg, kLightBlue) << "row 20, column " << c;
    EXPECT_FALSE(cell.blink) << "row 20, column " << c;
  }
  EXPECT_EQ(s.text_at(top + 20, left + 53, 4), "....");
  for (int c = 53; c < 57; ++c) {
    EXPECT_EQ(s.cell(top + 20, left + c).fg, kLightBlue);
    EXPECT_TRUE(s.cell(top + 20, left + c).blink) << "column " << c;
  }
  // The rules at rows 10 and 14 enclose the marquee on row 12; rows 11 and 13 between them must
  // stay blank, as checked at the end.
  EXPECT_EQ(s.text_at(top + 10, left + 1, 80), repeat("═", 80));
  EXPECT_EQ(s.text_at(top + 14, left + 1, 80), repeat("═", 80));
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_TRUE(s.alt_screen());

  // The band enters from the right and moves left, one column per step.
  ASSERT_TRUE(s.wait_for([&] {
    return s.text_at(top + 12, left + 1, 80).find_first_not_of(' ') != std::string::npos;
  }, kLong));
  // Taken only once some text is in the row: a blank first look would match nearly any later row
  // that is still blank on its left.
  std::vector<std::string> first = row_cells(s, top + 12, left);
  // Several steps may pass between the two looks, which is why shifted_left tries a range of
  // distances instead of exactly one.
  ASSERT_TRUE(s.wait_for([&] { return row_cells(s, top + 12, left) != first; }, kLong));
  std::vector<std::string> later = row_cells(s, top + 12, left);
  EXPECT_TRUE(shifted_left(first, later)) << s.text_at(top + 12, left + 1, 80);
  for (int r : {11, 13}) EXPECT_EQ(s.text_at(top + r, left + 1, 80), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OpeningScreen,
                         ::testing::Values(Size{25, 80}, Size{40, 132}),
                         [](const auto& param_info) {
                           // Yields "25x80" and "40x132". GoogleTest needs a unique suffix made of
                           // letters, digits or underscores for each value.
                           return std::to_string(param_info.param.rows) + "x" +
                                  std::to_string(param_info.param.cols);
                         });

TEST(MainMenu, AKeyAtTheOpeningScreenShowsTheMainMenu) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  // Sixteen strings, each 27 columns wide, for rows 4 to 19: the title stands in row 5, item 1 in
  // row 8 and item 6 in row 18. Positions in this test carry no Area offset, so they hold only
  // where top and left are 0.
  const std::vector<std::string> box = {
      "╔═════════════════════════╗", kMainTitle,
      "╚═════════════════════════╝", "╔═══╦═════════════════════╗",
      "║ 1 ║ KESME KALIPLARI     ║", "╠═══╬═════════════════════╣",
      "║ 2 ║ BÜKME KALIPLARI     ║", "╠═══╬═════════════════════╣",
      "║ 3 ║ ÇEKME KALIPLARI     ║", "╠═══╬═════════════════════╣",
      "║ 4 ║ KENARLAMA KALIPLARI ║", "╠═══╬═════════════════════╣",
      "║ 5 ║ YUVARLAMA KALIPLARI ║", "╠═══╬═════════════════════╣",
      "║ 6 ║ Ç I K I Ş           ║", "╚═══╩═════════════════════╝"};
  for (std::size_t i = 0; i < box.size(); ++i) {
    int row = 4 + static_cast<int>(i);
    EXPECT_EQ(s.text_at(row, 26, 27), box[i]) << "row " << row;
    EXPECT_EQ(s.text_at(row, 1, 25), std::string(25, ' ')) << "row " << row;
  }
  EXPECT_EQ(s.text_at(21, 26, 22), kSelection);
  // The date and the time of the screen header.
  std::string date = s.text_at(2, 68, 10), time = s.text_at(3, 69, 8);
  // The values change with the clock, so only the separators at offsets 2 and 5 are checked.
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      pty::Cell cell = s.cell(r, c);
      ASSERT_EQ(cell.bg, kDarkBlue) << r << "," << c;
      if (cell.text != " ") {
        EXPECT_EQ(cell.fg, kLightGrey) << r << "," << c;
        EXPECT_FALSE(cell.blink) << r << "," << c;
      }
    }
  EXPECT_FALSE(s.cursor_visible());
}

TEST(MainMenu, ItemSixLeadsToTheClosingScreenAndAKeyEndsTheProgram) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.send("6");
  // The menu cannot meet this condition, as its items 2 and 4 occupy rows 10 and 14. All three
  // rows are awaited together because output may arrive in pieces.
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(10, 1, 80) == repeat("═", 80) &&
                                      s.text_at(14, 1, 80) == repeat("═", 80) &&
                                      s.text_at(12, 1, 80).find_first_not_of(' ') != std::string::npos; },
                         kLong))
      << pty::dump(s);
  EXPECT_EQ(s.row_text(5).find(kMainTitle), std::string::npos);
  s.send("q");
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << pty::dump(s);
  // A process killed by a signal has no exit code of its own, so a normal exit is checked before
  // the code.
  EXPECT_TRUE(end->exited) << end->describe();
  EXPECT_EQ(end->code, 0);
  EXPECT_TRUE(restored(s));
}

// Which of the two streams is a terminal; at least one is false in each case.
struct NoTerminal {
  const char* name;
  bool stdin_tty, stdout_tty;
};

class WithoutATerminal : public ::testing::TestWithParam<NoTerminal> {};

TEST_P(WithoutATerminal, ItSaysSoInOneLineEndsWithStatusTwoAndTouchesNothing) {
  pty::Options o = options();
  o.stdin_tty = GetParam().stdin_tty;
  o.stdout_tty = GetParam().stdout_tty;
  Session s(o);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited) << end->describe();
  EXPECT_EQ(end->code, 2);
  std::string err = s.error_output();
  // Needed for the next check: on an empty string find gives npos and size() - 1 wraps around to
  // the same value, so the comparison would pass with no message at all.
  ASSERT_FALSE(err.empty());
  // The first newline is also the last byte, which means exactly one complete line.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  // Not even an escape sequence may go out before the refusal, and the terminal modes must equal
  // those from before the start.
  EXPECT_EQ(s.bytes_written(), 0u);
  EXPECT_TRUE(pty::Session::same_modes(s.modes(), s.initial_modes()));
}

INSTANTIATE_TEST_SUITE_P(Start, WithoutATerminal,
                         ::testing::Values(NoTerminal{"StandardInput", false, true},
                                           NoTerminal{"StandardOutput", true, false},
                                           NoTerminal{"Both", false, false}),
                         [](const ::testing::TestParamInfo<NoTerminal>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Standard input on one terminal and output on another: refused as a
// stream that is no terminal is, with neither terminal touched.
class OnTwoTerminals : public ::testing::TestWithParam<pty::Options::Stream> {};

TEST_P(OnTwoTerminals, ItSaysSoInOneLineEndsWithStatusTwoAndTouchesNothing) {
  pty::Options o = options();
  // Moves just the named stream; both streams are still terminals, so a check of each stream alone
  // would not notice the difference.
  o.on_other_terminal = GetParam();
  Session s(o);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << "still running";
  EXPECT_TRUE(end->exited) << end->describe();
  EXPECT_EQ(end->code, 2);
  const std::string err = s.error_output();
  EXPECT_EQ(err, "kalip: standard input and output must be a terminal\n");
  EXPECT_EQ(s.bytes_written(), 0u);
  EXPECT_TRUE(pty::Session::same_modes(s.modes(), s.initial_modes()));
}

INSTANTIATE_TEST_SUITE_P(Start, OnTwoTerminals,
                         ::testing::Values(pty::Options::Stream::Input, pty::Options::Stream::Output),
                         [](const ::testing::TestParamInfo<pty::Options::Stream>& param_info) {
                           return param_info.param == pty::Options::Stream::Input ? "Input" : "Output";
                         });

// kalip </dev/tty: the same terminal under another name.
TEST(Start, InputFromDevTtyIsTheSameTerminal) {
  pty::Options o = options();
  o.stdin_dev_tty = true;
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  // The whole run is covered, since the modes must also be put back when input was opened by this
  // other name.
  ASSERT_TRUE(quit(s));
  EXPECT_TRUE(restored(s));
}

TEST(Start, SigtermAtTheMainMenuRestoresTheTerminalAndEndsBySigterm) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.signal(SIGTERM);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  // Exiting with a code from a handler would fail here: the parent must see a death by SIGTERM,
  // with the terminal already restored by then.
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, SIGTERM) << end->describe();
  EXPECT_TRUE(restored(s));
}

TEST(Calculation, CuttingClearanceShowsItsResultRightOfTheBox) {
  Session s(options());
  ASSERT_TRUE(reach_clearance_input(s));
  // The cursor shows only while the line input waits, after the prompt.
  s.send("36");
  // Input begins at column 53, so after the two characters of "36" the cursor stands at 55.
  ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 11 && s.cursor_col() == 55; }, kLong))
      << s.cursor_row() << "," << s.cursor_col() << "\n" << pty::dump(s);
  EXPECT_TRUE(s.cursor_visible());
  s.send("\r");
  ASSERT_TRUE(s.wait_text(12, kThicknessPrompt, 26, kLong)) << pty::dump(s);
  s.send("2\r");
  // The label fills columns 26 to 44, so the result starts at 45. The blanks on both sides make
  // the match exact: ".065" would not pass.
  ASSERT_TRUE(s.wait_text(11, " .06 ", 45, kLong)) << pty::dump(s);
  ASSERT_TRUE(s.wait_for([&] { return !s.cursor_visible(); }, kLong));
  EXPECT_EQ(s.text_at(11, 26, 19), kClearanceLabel);
  // A digit during the result wait selects that item of the clearance menu.
  s.send("3");
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong)) << pty::dump(s);
}

}  // namespace
}  // namespace kalip::e2e
