// The terminal's modes as the renderer sets them: the alternate screen,
// autowrap, the cursor's visibility and shape.
#pragma once

#include <string>

#include "terminal/render/renderer.h"
#include "terminal/model/screen.h"

namespace kalip::render {

class TerminalModes {
 public:
  explicit TerminalModes(const TermCaps& caps)
      : linux_console_(caps.linux_console), cursor_style_(caps.cursor_style) {}

  // What the terminal's cursor shows becomes unknown.
  void forget() { shown_ = shape_ = -1; }
  void hide_cursor(std::string& out);
  void show_cursor(CursorShape shape, std::string& out);

  // Takes the terminal over: its own screen, no autowrap, no cursor, no
  // scroll region, the pen reset, cleared.
  void enter(std::string& out);
  // Gives it back as it was, the same bytes whatever the state.
  void leave(std::string& out) const;

 private:
  bool linux_console_;
  bool cursor_style_;
  int shown_ = -1;  // -1 unknown
  int shape_ = -1;
};

}  // namespace kalip::render
