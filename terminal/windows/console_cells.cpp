/*
 * Converts the screen model into what a 16-colour console can hold. Each row is built by taking
 * the cell's colours through the screen's palette to the nearest console colour, with blinking
 * cells blanked in the off phase. No state is kept between calls, so the caller passes in the
 * phase and the window's size.
 */
#include "terminal/windows/console_cells.h"

#include "terminal/model/cp857.h"

namespace kalip::windows {

namespace {
// The 0..255 level of each colour component of a 6-bit value: its primary
// bit two thirds, its secondary bit one third.
int level(std::uint8_t v, int primary, int secondary) {
  return ((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55;
}
}  // namespace

std::uint8_t console_colour(std::uint8_t v) {
  for (std::uint8_t i = 0; i < 16; ++i)
    if (kDefaultPalette[i] == v) return i;
  // Without an exact entry the smallest squared distance wins. For 0x08, blue 85, entries 0x00 and
  // 0x01 are both 7225 away, and the later index is kept.
  const int r = level(v, 2, 5), g = level(v, 1, 4), b = level(v, 0, 3);
  int best = 0, best_d = 1 << 30;
  for (std::uint8_t i = 0; i < 16; ++i) {
    const std::uint8_t d = kDefaultPalette[i];
    const int dr = level(d, 2, 5) - r, dg = level(d, 1, 4) - g, db = level(d, 0, 3) - b;
    const int dist = dr * dr + dg * dg + db * db;
    // A tie goes to the colour over black: a tint is meant to show.
    if (dist <= best_d && !(dist == best_d && i == 0)) {
      best = i;
      best_d = dist;
    }
  }
  return static_cast<std::uint8_t>(best);
}

ConsoleRow console_row(const Screen& screen, int row, bool on) {
  ConsoleRow out{};
  const Palette& pal = screen.palette();
  for (int c = 1; c <= Screen::kCols; ++c) {
    const Cell& cell = screen.at(row, c);
    const std::uint8_t fg = console_colour(pal[cell.attr & 0x0F]);
    const std::uint8_t bg = console_colour(pal[(cell.attr >> 4) & 0x07]);
    const bool hidden = (cell.attr & 0x80) && !on;
    const char32_t g = cp857::glyph(cell.code);
    out[c - 1].ch = hidden ? u' ' : static_cast<char16_t>(g);
    out[c - 1].attr = static_cast<std::uint16_t>((hidden ? bg : fg) | bg << 4);
  }
  return out;
}

Placement place(int window_top, int window_left, int window_rows, int window_cols) {
  if (window_rows < Screen::kRows || window_cols < Screen::kCols) return {false, window_top, window_left};
  // The halves round down: of 5 spare rows, 2 go above and 3 below.
  return {true, window_top + (window_rows - Screen::kRows) / 2, window_left + (window_cols - Screen::kCols) / 2};
}

std::u16string size_notice(int cols) {
  std::u16string out;
  const auto* p = reinterpret_cast<const std::uint8_t*>(kSizeNotice.data());
  std::size_t n = kSizeNotice.size();
  // The cast keeps the comparison signed, so a negative width gives an empty string, not the whole
  // notice.
  while (n > 0 && static_cast<int>(out.size()) < cols) {
    char32_t c = 0;
    const int len = cp857::decode_utf8(p, n, c);
    if (len <= 0) break;
    out += static_cast<char16_t>(c);
    p += len;
    n -= static_cast<std::size_t>(len);
  }
  return out;
}

bool blinks(const Screen& screen) {
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      // Blank codes do not count: console_row keeps the background in both phases, so they would
      // look the same.
      if ((cell.attr & 0x80) && cell.code != 0 && cell.code != 32 && cell.code != 255) return true;
    }
  return false;
}

}  // namespace kalip::windows
