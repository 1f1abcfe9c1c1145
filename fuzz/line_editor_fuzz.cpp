// Random keys into the line editor, and into the whole line input on a fake
// terminal: the line stays within 255 characters, the index within the
// line, and the screen cursor on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/model/run_time_error.h"
#include "console/console.h"
#include "terminal/model/cp857.h"
#include "console/line_editor.h"
#include "shell/line_input.h"
#include "terminal/testing/fake_terminal.h"

namespace {

using kalip::Key;
namespace scan = kalip::scan;

// Bytes below 200 are character keys; the rest pick an extended key.
constexpr std::uint8_t kExtended[] = {
    scan::kCtrlBreak, scan::kShiftTab, scan::kF1,       scan::kF10,       scan::kF11,
    scan::kF12,       scan::kHome,     scan::kUp,       scan::kPageUp,    scan::kLeft,
    scan::kRight,     scan::kEnd,      scan::kDown,     scan::kPageDown,  scan::kInsert,
    scan::kDelete,    scan::kShiftF1,  scan::kCtrlF1,   scan::kAltF1,     scan::kCtrlLeft,
    scan::kCtrlRight, scan::kCtrlEnd,  scan::kCtrlHome, scan::kCtrlPageUp, scan::kCtrlPageDown,
    scan::kAlt1,      scan::kAltOther, scan::kUnknown,  16,               50,
};

Key key_of(std::uint8_t b) {
  if (b < 200) return Key::ch(b);
  return Key::ext(kExtended[(b - 200) % sizeof kExtended]);
}

void check(bool ok) {
  if (!ok) std::abort();
}

// Checks the cursor at every frame the line input shows.
class CheckingTerminal : public kalip::testing::FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  void present(const kalip::Screen& s) override {
    check(s.row() >= 1 && s.row() <= kalip::Screen::kRows);
    check(s.col() >= 1 && s.col() <= kalip::Screen::kCols + 1);
    FakeTerminal::present(s);
  }
};

void fuzz_editor(const std::uint8_t* data, std::size_t size) {
  kalip::LineEditor editor;
  for (std::size_t i = 0; i < size; ++i) {
    editor.feed(key_of(data[i]));
    check(editor.line().size() <= kalip::LineEditor::kMaxLength);
    check(editor.index() <= editor.line().size());
  }
}

void fuzz_input(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  kalip::testing::FakeClock clock;
  CheckingTerminal term(clock);
  kalip::Console console(term, clock);
  kalip::Screen& s = console.screen();
  // The first two bytes place the prompt; the lowest bit says plain.
  s.move(data[0] % kalip::Screen::kRows + 1, (data[1] >> 1) % kalip::Screen::kCols + 1);
  const bool plain = (data[1] & 1) != 0;
  std::int64_t at = clock.now;
  for (std::size_t i = 2; i < size; ++i) term.key(key_of(data[i]), at += 1000);
  term.key(Key::ch(13), at += 1000);
  float target = 0;
  try {
    static const std::string prompt = kalip::cp857::text("DEĞER");
    kalip::shell::numeric_line_input(console, prompt, plain, target);
  } catch (const kalip::ProgramEnd& end) {
    check(end.status == 130);
  } catch (const kalip::testing::ScriptExhausted&) {
  }
  check(s.row() >= 1 && s.row() <= kalip::Screen::kRows);
  check(s.col() >= 1 && s.col() <= kalip::Screen::kCols + 1);
  check(!s.cursor_visible);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_editor(data, size);
  fuzz_input(data, size);
  return 0;
}
