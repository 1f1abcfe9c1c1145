/*
 * Checks the screen model by driving its cursor, writes and scrolls and then reading cells, cursor
 * and attribute back. Most cases put a known letter or marker in place first, so a row that moved
 * too far, or not at all, shows up as the wrong code. The console and teletype ways of scrolling
 * are tested apart because they treat row 25 differently. The date and time texts are plain
 * functions and need no screen.
 */
#include "terminal/model/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/model/run_time_error.h"
#include "terminal/model/cp857.h"

namespace kalip {
namespace {

// The text of a row, unlike Screen::row(), which gives the cursor's row.
std::string row(const Screen& s, int r) { return s.row_text(r); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Each test gets its own Screen, cleared and with the default attribute 7, so colours and palette
// changes do not leak between tests.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { s.clear(); }
  // Puts a distinct letter at column 1 of every row, so moves show.
  void label_rows() {
    // Row 1 gets A, row 24 X and row 25 Y. The cursor is left on row 25, so tests move it before
    // they act.
    for (int r = 1; r <= 25; ++r) {
      s.move(r, 1);
      s.put(static_cast<std::uint8_t>('A' + r - 1));
    }
  }
  Screen s;
};

TEST_F(ScreenTest, ClearBlanksAllRowsIncludingRow25AndHomesTheCursor) {
  s.move(25, 10);
  s.print("X", false);
  s.set_colour(9);
  s.clear();
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 1);
  // Attribute 9 was set after the X was printed in 7, so this proves that clearing fills with the
  // current attribute and not with the default or the cell's old one.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.at(r, c), (Cell{32, 9})) << r << "," << c;
}

TEST_F(ScreenTest, LineEndOnRows24And25ScrollsRows1To24AndKeepsRow25) {
  label_rows();
  s.move(25, 5);
  // The cursor goes from row 25 to 24 and the scroll takes X from row 24 to 23; Y must stay where
  // it is.
  s.line_end();
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(s.at(1, 1).code, 'B');
  EXPECT_EQ(s.at(23, 1).code, 'X');
  EXPECT_EQ(s.at(24, 1).code, ' ');
  EXPECT_EQ(s.at(25, 1).code, 'Y');
  s.line_end();  // from row 24: a second scroll
  EXPECT_EQ(s.at(1, 1).code, 'C');
  EXPECT_EQ(s.at(22, 1).code, 'X');
  EXPECT_EQ(s.at(25, 1).code, 'Y');
}

TEST_F(ScreenTest, ScrolledInRowTakesTheCurrentAttribute) {
  s.set_colour(25);
  s.move(24, 1);
  s.line_end();
  // Colour 25 is 9 with blink, stored as 0x89.
  EXPECT_EQ(s.at(24, 1), (Cell{32, 0x89}));
}

TEST_F(ScreenTest, EightyCharactersFromColumn1LeavePendingWrapThenOneLineEnd) {
  s.move(5, 1);
  s.print(std::string(80, '='), false);
  EXPECT_EQ(s.row(), 5);
  EXPECT_EQ(s.col(), 81);
  s.line_end();
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 1);
  // With a line end on row 24: one scroll, not two.
  label_rows();
  s.move(24, 1);
  // The 80th character only leaves the wrap pending, and the line end then uses it up. A wrap done
  // at once would scroll twice and put the equals signs on row 22, where W is expected.
  s.print(std::string(80, '='), true);
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.at(23, 1).code, '=');
  EXPECT_EQ(s.at(22, 1).code, 'W');
}

TEST_F(ScreenTest, CodeZeroIsWrittenAndAdvancesLikeAnyCharacter) {
  s.move(12, 1);
  // The length is given explicitly, so the zeros are 80 real characters and not the end of a
  // string.
  s.print(std::string(80, '\0'), true);
  EXPECT_EQ(s.row(), 13);
  EXPECT_EQ(s.at(12, 1).code, 0);
  EXPECT_EQ(row(s, 12), blanks(80));  // shows as blank cells
}

TEST_F(ScreenTest, FitCheckStartsALongTextOnANewRow) {
  struct Case {
    int col;
    int length;
    int row_after_first;  // where the first character lands
    int col_of_first;
  };
  // Room is 80 - column + 1: 10 at column 71, 9 at column 72 and 79 at column 2. Column 1 is
  // exempt from the check, so 85 characters start there and wrap on their own.
  const Case cases[] = {
      {71, 10, 3, 71},   // exactly fits: stays
      {72, 10, 4, 1},    // one too many: next row
      {1, 85, 3, 1},     // longer than a row from column 1: stays
      {2, 85, 4, 1},     // longer than a row elsewhere: new row
  };
  for (const Case& c : cases) {
    s.clear();
    s.move(3, c.col);
    s.print(std::string(static_cast<std::size_t>(c.length), 'x'), false);
    int r = c.row_after_first, col = c.col_of_first;
    EXPECT_EQ(s.at(r, col).code, 'x') << c.col << " " << c.length;
    // The cell to the left must be blank, which shows that the text began exactly here; column 1
    // has no such cell.
    if (col > 1) {
      EXPECT_EQ(s.at(r, col - 1).code, ' ');
    }
  }
  // Pending wrap has no room: any non-empty text starts on a new row.
  s.clear();
  s.move(7, 1);
  s.print(std::string(80, 'a'), false);
  s.print("b", false);
  EXPECT_EQ(s.at(8, 1).code, 'b');
  s.print("", false);
  EXPECT_EQ(s.row(), 8);
}

TEST_F(ScreenTest, TextRunningPastColumn80ContinuesOnTheNextRow) {
  s.move(24, 1);
  s.print(std::string(85, 'k'), false);
  // The 81st character scrolled the area up one row.
  EXPECT_EQ(s.at(23, 80).code, 'k');
  // Characters 81 to 85 fill columns 1 to 5 of the new row, and column 6 keeps the blank from the
  // scroll.
  EXPECT_EQ(s.at(24, 5).code, 'k');
  EXPECT_EQ(s.at(24, 6).code, ' ');
}

TEST_F(ScreenTest, SetColourKeepsBackgroundAndSetsBlinkFrom16) {
  s.set_colour(25);
  EXPECT_EQ(s.attr(), 0x89);
  // Setting a colour below 16 must also take away the blink bit left by 25.
  s.set_colour(9);
  EXPECT_EQ(s.attr(), 0x09);
  s.set_colour(7);
  s.print("a", false);
  EXPECT_EQ(s.at(1, 1), (Cell{'a', 7}));
}

TEST_F(ScreenTest, StillScreenDoesNotBlink) {
  // The flag is read when a colour is set, not when a cell is written, so it has to come first.
  s.still = true;
  s.set_colour(25);
  EXPECT_EQ(s.attr(), 0x09);
  s.set_colour(31);
  EXPECT_EQ(s.attr(), 0x0F);
  s.set_colour(4);
  EXPECT_EQ(s.attr(), 0x04);
}

// The named cell stays on the text it was named for: a marker written there
// is still under it after each way the screen moves, or gone with it.
TEST_F(ScreenTest, ReaderCellTravelsWithItsText) {
  struct Case {
    const char* what;
    int row;
    void (*move)(Screen&);
    bool kept;
  };
  // Rows 1 and 25 are the edges: row 1 scrolls off under either kind of scroll, while row 25 stays
  // for a line end and moves to 24 for a teletype line feed. Two scrolls take row 12 to 10.
  const Case cases[] = {
      {"line end on row 24", 10, [](Screen& m) { m.move(24, 1); m.line_end(); }, true},
      {"line end on row 25, row 25 named", 25, [](Screen& m) { m.move(25, 1); m.line_end(); }, true},
      {"line end on row 24, row 1 named", 1, [](Screen& m) { m.move(24, 1); m.line_end(); }, false},
      {"teletype line feed on row 25", 25, [](Screen& m) { m.move(25, 1); m.tty_lf(); }, true},
      {"teletype line feed, row 1 named", 1, [](Screen& m) { m.move(25, 1); m.tty_lf(); }, false},
      {"two scrolls", 12, [](Screen& m) { m.scroll_up(); m.scroll_up(); }, true},
      {"a line feed that does not scroll", 12, [](Screen& m) { m.move(3, 1); m.tty_lf(); }, true},
      {"clear", 12, [](Screen& m) { m.clear(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing also forgets the cell named by the case before.
    s.clear();
    s.move(c.row, 30);
    s.put('@');
    s.name_reader_cell(c.row, 30);
    c.move(s);
    const Place p = s.reader_cell();
    // Stops here on a mismatch, and the cell is read below only if one is still named, since row 0
    // is no valid index.
    ASSERT_EQ(static_cast<bool>(p), c.kept);
    if (p) {
      EXPECT_EQ(p.col, 30);
      EXPECT_EQ(s.at(p.row, p.col).code, '@');
    }
  }
}

TEST_F(ScreenTest, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  // True only for a RunTimeError with the expected number. A call that returns normally gives
  // false, and an exception of another type escapes and fails the test.
  auto illegal = [](auto f) {
    try {
      f();
    } catch (const RunTimeError& e) {
      return e.number == kIllegalFunctionCall;
    }
    return false;
  };
  EXPECT_TRUE(illegal([&] { s.move(0, 1); }));
  EXPECT_TRUE(illegal([&] { s.move(26, 1); }));
  EXPECT_TRUE(illegal([&] { s.move(1, 81); }));
  EXPECT_TRUE(illegal([&] { s.set_colour(32); }));
  EXPECT_TRUE(illegal([&] { s.set_colour(-1); }));
  EXPECT_TRUE(illegal([&] { s.set_palette(16, 0); }));
  EXPECT_TRUE(illegal([&] { s.set_palette(0, 64); }));
  EXPECT_TRUE(illegal([&] { s.name_reader_cell(0, 1); }));
  EXPECT_TRUE(illegal([&] { s.name_reader_cell(1, 81); }));
  // The highest legal values must pass, so the limits are inclusive.
  EXPECT_NO_THROW(s.move(25, 80));
  EXPECT_NO_THROW(s.set_palette(15, 63));
}

TEST_F(ScreenTest, PaletteEntryChangesAndClearDoesNotUndoIt) {
  s.set_palette(0, 8);
  s.clear();
  EXPECT_EQ(s.palette()[0], 8);
  // Entry 0 took the value 8 itself, and entry 8 still has its default 56.
  EXPECT_EQ(s.palette()[8], 56);
}

TEST_F(ScreenTest, TeletypeLineFeedOnRow25ScrollsAllRows) {
  label_rows();
  s.move(25, 3);
  // The line feed keeps the column, so without the carriage return the text below would start at
  // column 3.
  s.tty_cr();
  s.tty_lf();
  // Unlike a line end, the line feed leaves the cursor on row 25 and moves Y up to row 24.
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(s.at(24, 1).code, 'Y');
  EXPECT_EQ(s.at(25, 1).code, ' ');
  s.tty_text("Hit");
  EXPECT_EQ(s.at(25, 3).code, 't');
}

TEST_F(ScreenTest, TeletypeWritesOverAndDoesNotClearTheRest) {
  s.move(4, 1);
  s.print("0123456789", false);
  s.move(4, 1);
  s.tty_text("ab");
  EXPECT_EQ(row(s, 4).substr(0, 10), "ab23456789");
}

TEST(TimeTextTest, RoundsToTheNearestSecondWithCarry) {
  struct Case {
    LocalTime t;
    const char* text;
  };
  // From 50 hundredths the second goes up: 23:59:59.50 carries through all three fields to
  // 00:00:00, while .49 changes nothing.
  const Case cases[] = {
      {{2026, 12, 23, 9, 5, 7, 49}, "09:05:07"},
      {{2026, 12, 23, 9, 5, 7, 50}, "09:05:08"},
      {{2026, 12, 23, 9, 5, 59, 50}, "09:06:00"},
      {{2026, 12, 23, 9, 59, 59, 99}, "10:00:00"},
      {{2026, 12, 31, 23, 59, 59, 50}, "00:00:00"},
      {{2026, 12, 31, 23, 59, 59, 49}, "23:59:59"},
      {{2026, 1, 1, 0, 0, 0, 0}, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(time_text(c.t), c.text);
}

TEST(DateTextTest, MonthDayYearWithLeadingZeros) {
  EXPECT_EQ(date_text({2026, 3, 7, 0, 0, 0, 0}), "03-07-2026");
  // The date is not rounded: at 23:59:59.99 the time text already reads 00:00:00, but the day
  // stays the 31st.
  EXPECT_EQ(date_text({1999, 12, 31, 23, 59, 59, 99}), "12-31-1999");
}

}  // namespace
}  // namespace kalip
