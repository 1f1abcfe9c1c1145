/*
 * Appends mode switches to the caller's string and remembers what the cursor was last told, so
 * that a repeated hide or show adds no bytes. The remembered values start at -1, which equals no
 * request and so forces the next sequence out. Entering records the cursor as hidden with its
 * shape unknown. Leaving reads just the two capability flags, so its bytes don't depend on earlier
 * calls.
 */
#include "terminal/render/terminal_modes.h"

#include "terminal/render/sequences.h"

namespace kalip::render {

void TerminalModes::hide_cursor(std::string& out) {
  if (shown_ != 0) seq::dec_mode(out, seq::kCursorVisible, false);
  shown_ = 0;
}

void TerminalModes::show_cursor(CursorShape shape, std::string& out) {
  int s = static_cast<int>(shape);
  // The shape goes out before the visibility, so a hidden cursor appears already in its new shape.
  if (cursor_style_ && shape_ != s) {
    bool under = shape == CursorShape::Underline;
    if (linux_console_)
      seq::console_cursor(out, under ? 2 : 4);
    else
      seq::cursor_style(out, under ? 3 : 1);
    shape_ = s;
  }
  if (shown_ != 1) seq::dec_mode(out, seq::kCursorVisible, true);
  shown_ = 1;
}

void TerminalModes::enter(std::string& out) {
  seq::dec_mode(out, seq::kAlternateScreen, true);
  seq::dec_mode(out, seq::kAutowrap, false);
  seq::dec_mode(out, seq::kCursorVisible, false);
  seq::reset_scroll_region(out);
  seq::sgr(out, "0");
  seq::erase_display(out);
  shown_ = 0;
  shape_ = -1;
}

void TerminalModes::leave(std::string& out) const {
  seq::sgr(out, "0");
  if (cursor_style_) {
    if (linux_console_)
      seq::console_cursor(out, 0);
    else
      seq::cursor_style(out, 0);
  }
  seq::dec_mode(out, seq::kCursorVisible, true);
  seq::dec_mode(out, seq::kAutowrap, true);
  if (linux_console_) seq::console_palette_reset(out);
  seq::dec_mode(out, seq::kAlternateScreen, false);
}

}  // namespace kalip::render
