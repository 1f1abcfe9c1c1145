// The Windows console: the cells written straight from the cell screen,
// keys read as key records. Whatever it changes at start (the screen
// buffer shown, its size, the title, the modes, the cursor) it gives back
// as it was, on every way out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "terminal/model/back_end.h"
#include "terminal/model/input_pump.h"
#include "terminal/model/terminal.h"
#include "terminal/windows/console_cells.h"
#include "terminal/windows/console_wait.h"

namespace kalip {

class WindowsTerminal : public BackEnd, private InputSource {
 public:
  // Both standard input and standard output are a console.
  static bool standard_streams_are_console();

  // Takes the console over. Throws std::system_error, with the console as
  // it was, when it cannot.
  explicit WindowsTerminal(Clock& clock);
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  void present(const Screen& screen) override;
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  // Gives the console back; safe to call more than once, and from a crash.
  void give_back();

 private:
  struct Saved;
  // The window's size again; true when it changed.
  bool refit();
  bool fits() const { return rows_ >= Screen::kRows && cols_ >= Screen::kCols; }
  void repaint_all();
  void draw_notice();
  void write_rows(bool blink_now);
  void show_cursor(const Screen& screen);
  // The waits, as the pump runs them: for keys, and behind the notice.
  class KeyWait;
  class NoticePause;

  // The input as the pump drives it: the records read, a wait on the
  // input handle and the break event.
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override;
  void block(int ms, bool input) override;
  // Every pending record: keys to `out`, a change of the buffer noted.
  void read_records(std::vector<InputEvent>& out);
  Wake paused();
  void flush_beep();

  std::unique_ptr<Saved> saved_;
  void* in_ = nullptr;      // the console's input
  void* buffer_ = nullptr;  // the screen buffer the program shows
  int rows_ = Screen::kRows, cols_ = Screen::kCols;  // the window
  int top_ = 0, left_ = 0;  // where the 80 x 25 screen starts in the buffer
  std::uint16_t outside_attr_ = 7;  // the console's own colours
  bool notice_shown_ = false;
  bool painted_ = false;  // the area around the screen is cleared
  std::unique_ptr<Screen> shown_;   // the last screen presented
  std::array<windows::ConsoleRow, Screen::kRows> on_console_{};
  std::array<bool, Screen::kRows> row_known_{};
  bool blink_shown_ = true;
  int cursor_row_ = -1, cursor_col_ = -1, cursor_size_ = -1;
  bool cursor_on_ = true;
  bool resized_ = false;  // the console reported a change of its buffer
  bool redraw_ = false;   // what it shows was lost: present again
  InputPump pump_{*this, clock_};
};

}  // namespace kalip
