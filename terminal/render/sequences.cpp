/*
 * Builds terminal control sequences by appending them to the caller's string. Nothing is sent and
 * no state is kept here, so the order of the calls is the order of the bytes. Numeric arguments go
 * through number, and the controls with a single count share csi_n.
 */
#include "terminal/render/sequences.h"

#include <initializer_list>

namespace kalip::render::seq {
namespace {

// CSI with one count.
void csi_n(std::string& s, int n, char final) {
  s += "\x1b[";
  // Only a 1 is dropped: with final 'C', 1 gives ESC [ C and 12 gives ESC [ 12 C, while a 0 is
  // still written.
  if (n != 1) number(s, n);
  s += final;
}

}  // namespace

void number(std::string& s, int n) {
  char buf[12];
  int len = 0;
  // Digits come out lowest first, so 120 is stored as 0, 2, 1 and copied backwards. Testing at the
  // end lets 0 produce one digit. n must not be negative.
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) s += buf[--len];
}

void cursor_position(std::string& s, int row, int col) {
  s += "\x1b[";
  if (row != 1) number(s, row);
  // The separator goes with the column: 5,1 gives ESC [ 5 H, but 1,5 gives ESC [ ; 5 H, where the
  // semicolon keeps 5 from being read as the row.
  if (col != 1) {
    s += ';';
    number(s, col);
  }
  s += 'H';
}

void cursor_position_written_out(std::string& s, int row, int col) {
  s += "\x1b[";
  number(s, row);
  s += ';';
  number(s, col);
  s += 'H';
}

void cursor_column(std::string& s, int col) { csi_n(s, col, 'G'); }
void cursor_forward(std::string& s, int n) { csi_n(s, n, 'C'); }
void cursor_backward(std::string& s, int n) { csi_n(s, n, 'D'); }
void cursor_up(std::string& s, int n) { csi_n(s, n, 'A'); }
void cursor_down(std::string& s, int n) { csi_n(s, n, 'B'); }
void line_position(std::string& s, int row) { csi_n(s, row, 'd'); }

void erase_line(std::string& s) { s += "\x1b[K"; }
void erase_below(std::string& s) { s += "\x1b[J"; }
void erase_above(std::string& s) { s += "\x1b[1J"; }
void erase_display(std::string& s) { s += "\x1b[2J"; }
void erase_chars(std::string& s, int n) { csi_n(s, n, 'X'); }
void delete_chars(std::string& s, int n) { csi_n(s, n, 'P'); }
void insert_chars(std::string& s, int n) { csi_n(s, n, '@'); }
void delete_lines(std::string& s, int n) { csi_n(s, n, 'M'); }
void insert_lines(std::string& s, int n) { csi_n(s, n, 'L'); }
void scroll_up(std::string& s, int n) { csi_n(s, n, 'S'); }
void scroll_down(std::string& s, int n) { csi_n(s, n, 'T'); }

void scroll_region(std::string& s, int top, int bottom) {
  s += "\x1b[";
  number(s, top);
  s += ';';
  number(s, bottom);
  s += 'r';
}

void reset_scroll_region(std::string& s) { s += "\x1b[r"; }

void sgr(std::string& s, std::string_view params) {
  // Parameters are copied as given; an empty list gives ESC [ m, which resets the pen.
  s += "\x1b[";
  s += params;
  s += 'm';
}

void dec_mode(std::string& s, int mode, bool on) {
  s += "\x1b[?";
  number(s, mode);
  s += on ? 'h' : 'l';
}

void cursor_style(std::string& s, int style) {
  s += "\x1b[";
  number(s, style);
  s += " q";
}

void console_cursor(std::string& s, int size) {
  s += "\x1b[?";
  number(s, size);
  s += 'c';
}

void console_palette_reset(std::string& s) { s += "\x1b]R"; }

void console_palette_entry(std::string& s, int entry, std::int32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  s += "\x1b]P";
  s += kHex[entry & 15];
  // Six hex digits, highest first, so 0x000055 becomes 000055. The sequence has no terminator: its
  // fixed length ends it, so leading zeros must stay.
  for (int shift = 20; shift >= 0; shift -= 4) s += kHex[(rgb >> shift) & 15];
}

void mouse_tracking_off(std::string& s) {
  for (int mode : {9, 1000, 1001, 1002, 1003, 1005, 1006, 1015, 1016}) dec_mode(s, mode, false);
}

void keyboard_flags_push(std::string& s, int flags) {
  s += "\x1b[>";
  number(s, flags);
  s += 'u';
}

// Without a count this pops one entry, matching one push.
void keyboard_flags_pop(std::string& s) { s += "\x1b[<u"; }
void keyboard_flags_query(std::string& s) { s += "\x1b[?u"; }

void cursor_position_query(std::string& s) { s += "\x1b[6n"; }
void device_attributes_query(std::string& s) { s += "\x1b[c"; }

void window_size(std::string& s, int rows, int cols) {
  s += "\x1b[8;";
  number(s, rows);
  s += ';';
  number(s, cols);
  s += 't';
}

// Until line_drawing_off, letters such as q show as line glyphs.
void line_drawing_on(std::string& s) { s += "\x1b(0"; }
void line_drawing_off(std::string& s) { s += "\x1b(B"; }

}  // namespace kalip::render::seq
