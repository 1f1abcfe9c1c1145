// The control sequences the renderer sends, one emitter each. Counts of 1
// are left out, as the controls take 1 for a missing parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalip::render::seq {

void number(std::string& s, int n);

void cursor_position(std::string& s, int row, int col);  // CUP, ECMA-48 8.3.21
// CUP with both numbers written, also a 1.
void cursor_position_written_out(std::string& s, int row, int col);
void cursor_column(std::string& s, int col);             // CHA, ECMA-48 8.3.9
void cursor_forward(std::string& s, int n);              // CUF, ECMA-48 8.3.20
void cursor_backward(std::string& s, int n);             // CUB, ECMA-48 8.3.18
void cursor_up(std::string& s, int n);                   // CUU, ECMA-48 8.3.22
void cursor_down(std::string& s, int n);                 // CUD, ECMA-48 8.3.19
void line_position(std::string& s, int row);             // VPA, ECMA-48 8.3.158

void erase_line(std::string& s);      // EL to the line's end, ECMA-48 8.3.41
void erase_below(std::string& s);     // ED to the screen's end, ECMA-48 8.3.39
void erase_above(std::string& s);     // ED from the screen's start, ECMA-48 8.3.39
void erase_display(std::string& s);   // ED of the whole screen, ECMA-48 8.3.39
void erase_chars(std::string& s, int n);   // ECH, ECMA-48 8.3.38
void delete_chars(std::string& s, int n);  // DCH, ECMA-48 8.3.26
void insert_chars(std::string& s, int n);  // ICH, ECMA-48 8.3.64
void delete_lines(std::string& s, int n);  // DL, ECMA-48 8.3.32
void insert_lines(std::string& s, int n);  // IL, ECMA-48 8.3.67
void scroll_up(std::string& s, int n);     // SU, ECMA-48 8.3.147
void scroll_down(std::string& s, int n);   // SD, ECMA-48 8.3.113

// DECSTBM, the DEC scroll region (rows top..bottom); not in ECMA-48.
void scroll_region(std::string& s, int top, int bottom);
// DECSTBM without parameters: the whole screen scrolls again.
void reset_scroll_region(std::string& s);

void sgr(std::string& s, std::string_view params);  // SGR, ECMA-48 8.3.117

// DEC private modes, set (DECSET) or reset (DECRST); not in ECMA-48.
constexpr int kCursorVisible = 25;   // DECTCEM
constexpr int kAutowrap = 7;         // DECAWM
constexpr int kAlternateScreen = 1049;
void dec_mode(std::string& s, int mode, bool on);
// DECSCUSR, the cursor's shape (0 the terminal's own); not in ECMA-48.
void cursor_style(std::string& s, int style);
// The Linux console's own cursor size (0 its default) and palette reset.
void console_cursor(std::string& s, int size);
void console_palette_reset(std::string& s);
// One entry (0..15) of the Linux console's palette: OSC P, the entry and
// RRGGBB in hex digits.
void console_palette_entry(std::string& s, int entry, std::int32_t rgb);

// Mouse tracking off in every form a program may have left on: X10,
// normal, highlight, button and any motion, and the UTF-8, SGR, urxvt and
// pixel encodings (DEC private modes).
void mouse_tracking_off(std::string& s);

// The keyboard protocol's stack of flags: pushed, popped and asked for
// (the terminal answers CSI ? flags u where it speaks it).
void keyboard_flags_push(std::string& s, int flags);
void keyboard_flags_pop(std::string& s);
void keyboard_flags_query(std::string& s);

// Queries: the cursor's position (DSR 6, ECMA-48 8.3.35; answered by CPR)
// and the device attributes (DA, ECMA-48 8.3.24), which every terminal
// answers.
void cursor_position_query(std::string& s);
void device_attributes_query(std::string& s);

// XTWINOPS 8: a text area of `rows` x `cols`, both written.
void window_size(std::string& s, int rows, int cols);

// G0 designation (ECMA-35): DEC special graphics, and ASCII back.
void line_drawing_on(std::string& s);
void line_drawing_off(std::string& s);

}  // namespace kalip::render::seq
