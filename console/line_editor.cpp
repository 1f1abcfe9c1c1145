/*
 * Turns one key at a time into a change of line_, index_ and insert_. feed() looks the key up in
 * kBindings and runs the bound command; a key without a binding goes to type() or refuse(). Two
 * rules hold between keys: index_ is at most line_.size(), and the line never grows past
 * kMaxLength. Left, Right, Home, End and the word moves turn insert mode off even when the cursor
 * has nowhere to go, so insert_ can change while the Outcome is Nothing.
 */
#include "console/line_editor.h"

#include <array>

namespace kalip {

namespace {

using Command = LineEditor::Outcome (LineEditor::*)();

// A command takes no argument, so type(), which needs the character code, cannot be bound here and
// is called by feed() itself.
struct Binding {
  Key key;
  Command command;
};

// Every key with a meaning of its own; any other character key is typed into
// the line, any other extended key is refused.
constexpr std::array kBindings = {
    Binding{Key::ch(13), &LineEditor::enter},  // Enter, Ctrl+M
    Binding{Key::ch(8), &LineEditor::backspace},  // Backspace, Ctrl+H
    Binding{Key::ext(scan::kDelete), &LineEditor::erase},
    Binding{Key::ext(scan::kLeft), &LineEditor::left},
    Binding{Key::ch(29), &LineEditor::left},  // Ctrl+]
    Binding{Key::ext(scan::kRight), &LineEditor::right},
    Binding{Key::ch(28), &LineEditor::right},  // Ctrl+backslash
    Binding{Key::ext(scan::kHome), &LineEditor::home},
    Binding{Key::ch(11), &LineEditor::home},  // Ctrl+K
    Binding{Key::ext(scan::kEnd), &LineEditor::end},
    Binding{Key::ch(14), &LineEditor::end},  // Ctrl+N
    Binding{Key::ext(scan::kCtrlLeft), &LineEditor::word_left},
    Binding{Key::ch(2), &LineEditor::word_left},  // Ctrl+B
    Binding{Key::ext(scan::kCtrlRight), &LineEditor::word_right},
    Binding{Key::ch(6), &LineEditor::word_right},  // Ctrl+F
    Binding{Key::ext(scan::kCtrlEnd), &LineEditor::erase_to_end},
    Binding{Key::ch(5), &LineEditor::erase_to_end},  // Ctrl+E
    Binding{Key::ch(27), &LineEditor::erase_line},  // Esc
    Binding{Key::ch(21), &LineEditor::erase_line},  // Ctrl+U
    Binding{Key::ext(scan::kInsert), &LineEditor::toggle_insert},
    Binding{Key::ch(18), &LineEditor::toggle_insert},  // Ctrl+R
    Binding{Key::ch(9), &LineEditor::tab},  // Tab, Ctrl+I
    Binding{Key::ch(10), &LineEditor::line_feed},  // Ctrl+J
    Binding{Key::ch(7), &LineEditor::refuse},   // Ctrl+G
    Binding{Key::ch(12), &LineEditor::refuse},  // Ctrl+L
    Binding{Key::ch(20), &LineEditor::refuse},  // Ctrl+T: no key legend here
    Binding{Key::ch(3), &LineEditor::stop},     // Ctrl+C
    Binding{Key::ext(scan::kCtrlBreak), &LineEditor::stop},
    Binding{Key::ext(scan::kF1), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 1), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 2), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 3), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 4), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 5), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 6), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 7), &LineEditor::ignore},
    Binding{Key::ext(scan::kF1 + 8), &LineEditor::ignore},
    Binding{Key::ext(scan::kF10), &LineEditor::ignore},
    Binding{Key::ext(scan::kF11), &LineEditor::ignore},
    Binding{Key::ext(scan::kF12), &LineEditor::ignore},
};

// Code page letters above 127 are not word characters, whether char is signed or not, so the word
// moves stop at them as at a comma.
bool is_word(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// The first binding that matches wins, so a second entry for the same key would never run.
LineEditor::Outcome LineEditor::feed(Key key) {
  for (const Binding& b : kBindings)
    if (b.key == key) return (this->*b.command)();
  // This must come before type(), or an extended key's scan code would land in the line as a
  // character.
  if (key.extended) return refuse();
  return type(key.code);
}

// Does no range check: callers pass an index from 0 to line_.size().
LineEditor::Outcome LineEditor::moved_to(std::size_t i) {
  if (i == index_) return Outcome::Nothing;
  index_ = i;
  return Outcome::Moved;
}

LineEditor::Outcome LineEditor::type(std::uint8_t code) {
  const char c = static_cast<char>(code);
  // Overwriting does not lengthen the line, so it still works on a full one. At the end there is
  // nothing to replace, and even overwrite mode has to insert, within the limit.
  if (!insert_ && index_ < line_.size()) {
    line_[index_] = c;
  } else {
    if (line_.size() >= kMaxLength) return Outcome::Beep;
    line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(index_), c);
  }
  ++index_;
  return Outcome::Changed;
}

// Leaves line_ and index_ alone, so the finished line can still be read through line().
LineEditor::Outcome LineEditor::enter() {
  insert_ = false;
  return Outcome::Done;
}

LineEditor::Outcome LineEditor::backspace() {
  // A non-empty line guarantees a character at index_ after the step back, also when index_ was 0.
  // Insert mode is kept.
  if (line_.empty()) return Outcome::Nothing;
  // At the start of the line the character under the cursor goes.
  if (index_ > 0) --index_;
  line_.erase(index_, 1);
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::erase() {
  // Past the last character there is nothing to delete. Otherwise the rest closes up under a
  // cursor that stays put, and insert mode is kept.
  if (index_ == line_.size()) return Outcome::Nothing;
  line_.erase(index_, 1);
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::left() {
  insert_ = false;
  // The test for 0 comes first because index_ is unsigned and 0 - 1 would wrap to a huge value.
  return index_ == 0 ? Outcome::Nothing : moved_to(index_ - 1);
}

LineEditor::Outcome LineEditor::right() {
  insert_ = false;
  if (index_ < line_.size()) return moved_to(index_ + 1);
  // At the end a blank is appended, within the length limit.
  if (line_.size() >= kMaxLength) return Outcome::Beep;
  // Since the line grows, this counts as Changed and not Moved: "12" with index 2 becomes "12 "
  // with index 3.
  line_ += ' ';
  ++index_;
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::home() {
  insert_ = false;
  return moved_to(0);
}

LineEditor::Outcome LineEditor::end() {
  insert_ = false;
  return moved_to(line_.size());
}

// Skips separators first, then the word before them, to land on a word start. In "ab cd" it goes
// from 5 to 3, then from 3 over the blank to 0.
LineEditor::Outcome LineEditor::word_left() {
  insert_ = false;
  std::size_t i = index_;
  while (i > 0 && !is_word(line_[i - 1])) --i;
  while (i > 0 && is_word(line_[i - 1])) --i;
  return moved_to(i);
}

// Leaves the current word first, then the separators, to land on the next word start or the end:
// in "ab cd" from 0 to 2, then to 3.
LineEditor::Outcome LineEditor::word_right() {
  insert_ = false;
  std::size_t i = index_;
  while (i < line_.size() && is_word(line_[i])) ++i;
  while (i < line_.size() && !is_word(line_[i])) ++i;
  return moved_to(i);
}

LineEditor::Outcome LineEditor::erase_to_end() {
  insert_ = false;
  if (index_ == line_.size()) return Outcome::Nothing;
  line_.erase(index_);
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::erase_line() {
  insert_ = false;
  if (line_.empty()) return Outcome::Nothing;
  line_.clear();
  // Needed with the clear, or index_ would point past the empty line.
  index_ = 0;
  return Outcome::Changed;
}

LineEditor::Outcome LineEditor::toggle_insert() {
  // The outcome does not show the switch; a caller that displays the mode has to ask
  // insert_mode().
  insert_ = !insert_;
  return Outcome::Nothing;
}

// The test comes after typing, so a Tab at a multiple of 8 still gives eight blanks. In overwrite
// mode the blanks replace what is there. From index 250 at the end of the line five blanks fit,
// then the sixth gives Beep with the five kept.
LineEditor::Outcome LineEditor::tab() {
  // Blanks typed one by one, so the length limit stops them as it would.
  do {
    if (type(' ') == Outcome::Beep) return Outcome::Beep;
  } while (index_ % 8 != 0);
  return Outcome::Changed;
}

// Unlike ignore(), this ends insert mode.
LineEditor::Outcome LineEditor::line_feed() {
  insert_ = false;
  return Outcome::Nothing;
}

LineEditor::Outcome LineEditor::ignore() { return Outcome::Nothing; }

LineEditor::Outcome LineEditor::refuse() { return Outcome::Beep; }

LineEditor::Outcome LineEditor::stop() { return Outcome::Break; }

}  // namespace kalip
