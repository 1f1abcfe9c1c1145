// The cell screen as Windows console cells: a UTF-16 character and an
// attribute each. Plain data, so that it is tested on any machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/model/screen.h"

namespace kalip::windows {

// One console cell, as CHAR_INFO holds it.
struct ConsoleCell {
  char16_t ch = u' ';
  std::uint16_t attr = 7;
  bool operator==(const ConsoleCell&) const = default;
};
using ConsoleRow = std::array<ConsoleCell, Screen::kCols>;

// A console attribute has the program's colour bits (blue 1, green 2,
// red 4, bright 8), so colour n is attribute n. A palette entry whose
// value is no default colour shows as the nearest of the 16 (the
// dark-blue background, value 8, as 1).
std::uint8_t console_colour(std::uint8_t ega_value);

// Row `row` (1..25) of `screen`. A blinking cell shows its character in
// the blink's on half and only its background in the off half (the
// console has no blink).
ConsoleRow console_row(const Screen& screen, int row, bool blink_on);

// Whether any cell of `screen` blinks with something to show.
bool blinks(const Screen& screen);

// Where the screen goes in a console window (its top row and left column
// in the buffer, and its size): in its middle when the window is larger,
// nowhere when it is smaller (the size notice shows instead).
struct Placement {
  bool fits = true;
  int top = 0, left = 0;
  bool operator==(const Placement&) const = default;
};
Placement place(int window_top, int window_left, int window_rows, int window_cols);

// The size notice as the console writes it, cut to `cols` characters.
std::u16string size_notice(int cols);

// The half second of the blink that `now_us` falls in, and when it ends.
inline bool blink_on(std::int64_t now_us) { return (now_us / 500'000) % 2 == 0; }
inline std::int64_t next_blink_switch(std::int64_t now_us) { return (now_us / 500'000 + 1) * 500'000; }

}  // namespace kalip::windows
