// The 80 x 25 cell screen the whole program draws on. No I/O here: a
// renderer puts this model on a terminal, tests read it cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalip {

struct Cell {
  std::uint8_t code = 32;  // code page 857
  std::uint8_t attr = 7;   // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Underline, HalfBlock };

// The 16 palette entries, as 6-bit EGA colour values.
using Palette = std::array<std::uint8_t, 16>;
inline constexpr Palette kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

// Local date and time of day as the system clock gives it.
struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// "MM-DD-YYYY".
std::string date_text(const LocalTime& t);
// "HH:MM:SS", rounded to the nearest second (50 hundredths and up go to the
// next second, carrying through minutes and hours; past midnight 00:00:00).
std::string time_text(const LocalTime& t);

// What every back end shows instead of the screen while its window is
// smaller than 80 x 25 (UTF-8).
inline constexpr std::string_view kSizeNotice = "Pencere en az 80 × 25 olmalı";

// A cell of the screen, 1-based; row 0 is none.
struct Place {
  int row = 0, col = 0;
  explicit operator bool() const { return row != 0; }
  bool operator==(const Place&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kScrollRows = 24;  // rows 1-24 scroll; row 25 never

  // Console operations. Positions are 1-based. Out-of-range arguments throw
  // RunTimeError(5), "Illegal function call".
  void clear();
  void set_colour(int f);             // 0-31; 16 and up blink (unless still)
  void set_palette(int k, int v);     // entry 0-15, value 0-63
  void move(int row, int col);        // row 1-25, column 1-80
  void print(std::string_view text, bool line_end);  // with the fit check
  void line_end();

  // Writes one character at the cursor (pending wrap first); code 13 is a
  // line end, every other code is stored as it is.
  void put(std::uint8_t code);
  // Writes characters one by one, without the fit check.
  void put_text(std::string_view text);

  // Teletype output, used by the run-time error report: carriage return,
  // line feed (scrolling all 25 rows on row 25), plain overwriting writes.
  void tty_cr();
  void tty_lf();
  void tty_put(std::uint8_t code);
  void tty_text(std::string_view text);

  // Scrolls rows 1-24 up one row; row 24 becomes blanks in the current
  // attribute.
  void scroll_up();

  // The cell a screen reader should be on while the cursor is hidden: the
  // start of what the screen is there for (a result's value, the choice,
  // the error). Readers follow the terminal's cursor, shown or hidden, so
  // the back ends park the hidden cursor here. A screen names it as it
  // draws; clearing forgets it, scrolling carries it with its text (off
  // the top it is gone). Out-of-range arguments throw as move() does.
  void name_reader_cell(int row, int col);
  void forget_reader_cell() { reader_ = {}; }
  Place reader_cell() const { return reader_; }

  // State.
  const Cell& at(int row, int col) const { return cells_[row - 1][col - 1]; }
  Cell& at(int row, int col) { return cells_[row - 1][col - 1]; }
  int row() const { return row_; }
  int col() const { return col_; }  // 81 means pending wrap
  void set_cursor(int row, int col) { row_ = row; col_ = col; }
  std::uint8_t attr() const { return attr_; }
  const Palette& palette() const { return palette_; }

  // The cursor is shown only while the line input waits for a key.
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::Underline;

  // Nothing on the screen moves by itself (for a screen reader): colours
  // 16 and up do not blink, and the screens draw their moving parts once.
  bool still = false;

  // The numeric line input while it edits, for a back end that offers the
  // line as a text field (a screen reader reads it so): the prompt, the
  // line as typed and the cursor's place in it, all code page 857.
  struct Field {
    bool editing = false;
    std::string prompt, line;
    std::size_t caret = 0;
    bool operator==(const Field&) const = default;
  };
  Field field;

  // Convenience for tests and tools: a row as UTF-8 glyphs (80 columns).
  std::string row_text(int row) const;

 private:
  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 1, col_ = 1;
  std::uint8_t attr_ = 7;
  Palette palette_ = kDefaultPalette;
  Place reader_;
};

}  // namespace kalip
