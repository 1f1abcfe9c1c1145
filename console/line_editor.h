// The line editor of the numeric line input as a pure state machine: it is
// fed one key at a time and knows nothing of the screen or the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/model/keys.h"

namespace kalip {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // What a key did.
  enum class Outcome : std::uint8_t {
    Nothing,  // no effect on the line or the index (insert mode may change)
    Changed,  // the line changed (and maybe the index)
    Moved,    // only the index moved
    Beep,     // refused, wholly or in part (a Tab may have put some blanks in)
    Done,     // Enter: the line is complete
    Break,    // Ctrl+C or Ctrl+Break: the program is to end
  };

  Outcome feed(Key key);

  const std::string& line() const { return line_; }  // code page 857
  std::size_t index() const { return index_; }        // 0 .. line().size()
  bool insert_mode() const { return insert_; }

  // The editing commands, one per editing key (bound to keys in one table
  // in line_editor.cpp).
  Outcome enter();
  Outcome backspace();
  Outcome erase();  // Delete
  Outcome left();
  Outcome right();
  Outcome home();
  Outcome end();
  Outcome word_left();
  Outcome word_right();
  Outcome erase_to_end();  // Ctrl+End
  Outcome erase_line();    // Esc
  Outcome toggle_insert();
  Outcome tab();
  Outcome line_feed();  // Ctrl+J
  Outcome ignore();     // F1..F12
  Outcome refuse();
  Outcome stop();       // Ctrl+C, Ctrl+Break
  // Any character key without a binding.
  Outcome type(std::uint8_t code);

 private:
  Outcome moved_to(std::size_t i);

  std::string line_;
  std::size_t index_ = 0;
  bool insert_ = false;
};

}  // namespace kalip
