/*
 * Keeps the grid of cells in memory and changes it as text is written at the cursor. Column 81 is
 * a resting state after a full row: the wrap waits for the next character. Console and teletype
 * writes share the grid, cursor and attribute, but the first scroll rows 1-24 and the second all
 * 25.
 */
#include "terminal/model/screen.h"

#include <algorithm>
#include <cstdio>

#include "terminal/model/run_time_error.h"
#include "terminal/model/cp857.h"

namespace kalip {

namespace {
void refuse() { throw RunTimeError{kIllegalFunctionCall}; }
}  // namespace

std::string date_text(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100,
                t.year % 10000);
  return buf;
}

std::string time_text(const LocalTime& t) {
  int h = t.hour, m = t.minute, s = t.second;
  // The increment runs only when the hundredths round up, so no carry starts otherwise.
  if (t.hundredths >= 50 && ++s == 60) {
    s = 0;
    if (++m == 60) {
      m = 0;
      if (++h == 24) h = 0;
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h % 100, m % 100, s % 100);
  return buf;
}

void Screen::clear() {
  for (auto& r : cells_) r.fill(Cell{32, attr_});
  row_ = col_ = 1;
  reader_ = {};
}

void Screen::set_colour(int f) {
  if (f < 0 || f > 31) refuse();
  // Mask 0x70 keeps the background and drops the old blink bit: on black, 25 gives 9 with 0x80, so
  // 0x89.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (f & 15) | (f >= 16 && !still ? 0x80 : 0));
}

void Screen::set_palette(int k, int v) {
  if (k < 0 || k > 15 || v < 0 || v > 63) refuse();
  palette_[k] = static_cast<std::uint8_t>(v);
}

void Screen::move(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) refuse();
  row_ = row;
  col_ = col;
}

void Screen::name_reader_cell(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) refuse();
  reader_ = {row, col};
}

void Screen::scroll_up() {
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(Cell{32, attr_});
  // A named cell on row 1 reaches 0 and is forgotten; one on row 25 did not move.
  if (reader_.row >= 1 && reader_.row <= kScrollRows && --reader_.row == 0) reader_ = {};
}

void Screen::line_end() {
  col_ = 1;
  // Row 25 counts as row 24 here, so the cursor leaves it and the rows above scroll.
  if (row_ == kRows) row_ = kScrollRows;
  if (row_ == kScrollRows)
    scroll_up();
  else
    ++row_;
}

void Screen::put(std::uint8_t code) {
  if (code == 13) {
    line_end();
    return;
  }
  if (col_ > kCols) line_end();
  cells_[row_ - 1][col_ - 1] = Cell{code, attr_};
  ++col_;
}

void Screen::put_text(std::string_view text) {
  for (char c : text) put(static_cast<std::uint8_t>(c));
}

void Screen::print(std::string_view text, bool with_line_end) {
  int room = kCols - col_ + 1;
  // At column 72 the room is 9, so ten characters start a new row; from column 1 that would gain
  // nothing.
  if (static_cast<int>(text.size()) > room && col_ != 1) line_end();
  put_text(text);
  if (with_line_end) line_end();
}

void Screen::tty_cr() { col_ = 1; }

void Screen::tty_lf() {
  // Drops a pending wrap, or the next character would feed a second line.
  if (col_ > kCols) col_ = kCols;
  if (row_ < kRows) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_[kRows - 1].fill(Cell{32, attr_});
  if (reader_ && --reader_.row == 0) reader_ = {};
}

void Screen::tty_put(std::uint8_t code) {
  if (col_ > kCols) {
    tty_cr();
    tty_lf();
  }
  cells_[row_ - 1][col_ - 1] = Cell{code, attr_};
  ++col_;
}

void Screen::tty_text(std::string_view text) {
  for (char c : text) tty_put(static_cast<std::uint8_t>(c));
}

std::string Screen::row_text(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) cp857::append_utf8(s, cp857::glyph(c.code));
  return s;
}

}  // namespace kalip
