#include "shell/line_input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "terminal/model/run_time_error.h"
#include "console/console.h"
#include "shell/error_report.h"
#include "numbers/ext.h"
#include "console/line_editor.h"
#include "numbers/number.h"

namespace kalip::shell {

namespace {

// The edit line on the screen: it starts where the cursor stood when editing
// began and runs on across row ends as printed text does, scrolling rows
// 1-24 up when it passes row 24.
class LineView {
 public:
  explicit LineView(Screen& screen)
      : s_(screen), row_(screen.row()), offset_(screen.col() - 1) {}

  // Brings the screen to show `line` where `shown_` was shown before: from
  // the first difference on, leftovers of a longer line blanked.
  void show(const std::string& line) {
    std::size_t from = 0;
    while (from < line.size() && from < shown_.size() && line[from] == shown_[from]) ++from;
    const std::size_t to = std::max(line.size(), shown_.size());
    for (std::size_t i = from; i < to; ++i) {
      const auto [r, c] = place(i);
      const std::uint8_t code = i < line.size() ? static_cast<std::uint8_t>(line[i]) : 32;
      s_.at(r, c) = Cell{code, s_.attr()};
    }
    shown_ = line;
  }

  // The screen cursor at index i.
  void cursor_to(std::size_t i) {
    const auto [r, c] = place(i);
    s_.set_cursor(r, c);
  }

  // The screen cursor right after the last character of the line: pending
  // wrap when it ends in column 80.
  void cursor_after_text() {
    if (shown_.empty()) {
      cursor_to(0);
      return;
    }
    const auto [r, c] = place(shown_.size() - 1);
    s_.set_cursor(r, c + 1);
  }

 private:
  // Row and column of index i. A line begun on row 25 keeps its first row
  // there and continues on row 24, as a line end on row 25 does.
  std::pair<int, int> place(std::size_t i) {
    const int cell = offset_ + static_cast<int>(i);
    const int part = cell / Screen::kCols;
    const int col = cell % Screen::kCols + 1;
    if (part == 0 && row_ == Screen::kRows) return {row_, col};
    int row = std::min(row_, Screen::kScrollRows) + part - scrolls_;
    while (row > Screen::kScrollRows) {
      s_.scroll_up();
      ++scrolls_;
      --row;
    }
    return {row, col};
  }

  Screen& s_;
  const int row_;
  const int offset_;
  int scrolls_ = 0;
  std::string shown_;
};

// Shows the cursor in the shape of the mode while the key is awaited, and
// hides it again however the wait ends.
Key wait_key(Console& console, bool insert) {
  Screen& s = console.screen();
  struct Hide {
    Screen& s;
    ~Hide() { s.cursor_visible = false; }
  } hide{s};
  s.cursor_shape = insert ? CursorShape::HalfBlock : CursorShape::Underline;
  s.cursor_visible = true;
  return console.read_key();
}

[[noreturn]] void break_out(Console& console, LineView& view) {
  console.screen().field = {};  // the line is no longer edited
  view.cursor_after_text();
  Screen& s = console.screen();
  s.put_text("*Break*");
  s.name_reader_cell(s.row(), 1);
  end_after_error(console, 130);
}

// Edits one line until Enter; the screen cursor is left on the row the edit
// cursor stood on. While it edits, the screen tells the line as a field
// named by `prompt`.
std::string edit_line(Console& console, std::string_view prompt) {
  Screen& s = console.screen();
  struct Done {
    Screen& s;
    ~Done() { s.field = {}; }
  } done{s};
  LineEditor editor;
  LineView view(s);
  view.cursor_to(0);
  s.field.editing = true;
  s.field.prompt = prompt;
  for (;;) {
    s.field.line = editor.line();
    s.field.caret = editor.index();
    const LineEditor::Outcome what = editor.feed(wait_key(console, editor.insert_mode()));
    switch (what) {
      case LineEditor::Outcome::Break:
        break_out(console, view);
      case LineEditor::Outcome::Beep:
        console.beep();
        break;
      case LineEditor::Outcome::Nothing:
      case LineEditor::Outcome::Changed:
      case LineEditor::Outcome::Moved:
      case LineEditor::Outcome::Done:
        break;
    }
    view.show(editor.line());
    view.cursor_to(editor.index());
    if (what == LineEditor::Outcome::Done) return editor.line();
  }
}

// The reading of a whole line: 0 when valid with the value in `value`, an
// error number when the reading failed, -1 for text left after the number.
int read_line(const std::string& line, float& value) {
  const NumberReading r = read_number(line);
  if (r.error != 0) return r.error;
  for (std::size_t i = r.end; i < line.size(); ++i)
    if (line[i] != ' ') return -1;
  if (!fits_single(r.value)) return kOverflow;
  value = static_cast<float>(r.value);
  return 0;
}

}  // namespace

void numeric_line_input(Console& console, std::string_view prompt, bool plain, float& target) {
  Screen& s = console.screen();
  for (;;) {
    s.put_text(prompt);
    if (!plain) s.put_text("? ");
    if (s.col() > Screen::kCols) s.line_end();

    const std::string line = edit_line(console, prompt);
    s.line_end();

    float value = 0;
    const int result = read_line(line, value);
    if (result == 0) {
      target = value;
      return;
    }
    if (result > 0) {
      s.line_end();
      s.put_text(error_message(result));
    }
    s.line_end();
    s.put_text("Redo from start");
    s.line_end();
  }
}

}  // namespace kalip::shell
