// The terminal and clock of the browser page: the screen's cells go to the
// page, which draws them itself, the page's key events come back as keys
// through the PC key table, and waits sleep on the browser's clock without
// blocking the page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terminal/model/back_end.h"
#include "terminal/model/input_pump.h"
#include "terminal/model/screen.h"
#include "terminal/model/terminal.h"

namespace kalip::web {

class WebTerminal : public BackEnd, private InputSource {
 public:
  // Its waits and beeps keep the time of `clock`, the program's.
  explicit WebTerminal(Clock& clock);

  void present(const Screen& screen) override;
  // The page keeps what it shows, so a wait never asks for a redraw.
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  // A new run: the next frame sends every row.
  void start();
  // Where a run has ended: the cursor shown again in its own shape, as a
  // terminal is given back; the last screen stays.
  void finish();
  // Throws away what was typed but not yet read.
  void drop_input();
  // `work` runs once, at a wait after the first frame has had time to be
  // painted: what the opening screen need not wait for.
  void after_shown(std::function<void()> work) { after_shown_ = std::move(work); }

 private:
  void flush_beep();
  void tell_prompt(bool on);

  // The page's key events as the pump drives it.
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override;
  void block(int ms, bool input) override;

  InputPump pump_{*this, clock_};
  // What the page was last sent: its cells and palette, the cursor, the
  // field; `sent_` false when it holds nothing yet.
  bool sent_ = false;
  Screen shown_;
  std::array<std::uint32_t, Screen::kRows * Screen::kCols> cells_{};
  std::string key_, code_, text_;
  int prompt_ = -1;  // what the page was last told: 1 at a numeric prompt
  std::function<void()> after_shown_;
  bool yielded_ = false;  // the page has had its turn since the first frame
};

}  // namespace kalip::web
