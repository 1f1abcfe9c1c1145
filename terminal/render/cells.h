// What the renderer knows of the terminal: the cells it shows, its pen and
// its cursor.
#pragma once

#include <array>
#include <cstdint>

#include "terminal/model/screen.h"

namespace kalip::render {

constexpr int kRows = Screen::kRows;
constexpr int kCols = Screen::kCols;

// Colour values as the terminal is asked for them: an ANSI index (0-15), an
// xterm-256 index or 0xRRGGBB, depending on the mode. Negative values are
// states, never colours.
constexpr std::int32_t kUnknown = -1;
constexpr std::int32_t kDefault = -2;  // after SGR 0: the terminal's own
constexpr std::int32_t kNoFg = -3;     // a blank cell: any foreground will do

// One cell as the terminal shows it. Blanks keep only their background:
// their foreground and blinking cannot be seen.
struct Shown {
  std::uint8_t code = 32;
  bool blink = false;
  std::int32_t fg = kUnknown;
  std::int32_t bg = kUnknown;
  bool operator==(const Shown&) const = default;
};
using Row = std::array<Shown, kCols>;
using Grid = std::array<Row, kRows>;

inline Shown blank_in(std::int32_t bg) { return Shown{32, false, kNoFg, bg}; }
inline bool is_blank_in(const Shown& s, std::int32_t bg) { return s.fg == kNoFg && s.bg == bg; }

// Where the 80 x 25 area lies in the terminal: centred in a larger one,
// the rest of the window in the terminal's own colours.
struct Geometry {
  int rows = kRows, cols = kCols;  // the terminal's
  int top = 0, left = 0;           // its rows above the area, columns left of it

  static Geometry centred(int rows, int cols) {
    return {rows, cols, rows > kRows ? (rows - kRows) / 2 : 0, cols > kCols ? (cols - kCols) / 2 : 0};
  }
  // Nothing beside the area: erasing to the line's end, shifting and
  // scrolling stay within it.
  bool full_width() const { return cols == kCols; }
  bool fits() const { return rows >= kRows && cols >= kCols; }
};

// The set the terminal's G0 holds: ASCII or DEC special graphics.
enum class G0 : std::uint8_t { Unknown, Ascii, LineDrawing };

struct Pen {
  bool known = false;  // false: attributes unknown, the next SGR resets
  std::int32_t fg = kDefault;
  std::int32_t bg = kDefault;
  bool blink = false;
  bool bold = false;  // the Linux console's bright foreground
};

// What the renderer knows of the terminal's cursor and pen. Row or column
// 0 is unknown.
struct State {
  int row = 0, col = 0;
  Pen pen;
  G0 g0 = G0::Unknown;
};

}  // namespace kalip::render
