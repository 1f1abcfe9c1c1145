// The terminal and clock of the browser page: the renderer's bytes go to the
// terminal emulator in the page, the page's key data goes to the key
// decoder, and waits sleep on the browser's clock without blocking the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/decoder/decoded_input.h"
#include "terminal/model/back_end.h"
#include "terminal/model/input_pump.h"
#include "terminal/render/renderer.h"
#include "terminal/model/terminal.h"

namespace kalip::web {

class WebTerminal : public BackEnd, private DecodedInput {
 public:
  // Its waits and beeps keep the time of `clock`, the program's.
  explicit WebTerminal(Clock& clock);

  void present(const Screen& screen) override;
  // The emulator keeps what it shows, so a wait never asks for a redraw.
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  // Clears the emulator for a new run; the next frame repaints in full.
  void start();
  // Where a run has ended: the cursor shown again in the emulator's own
  // shape and the colours reset, as a terminal is given back; the last
  // screen stays.
  void finish();
  // Throws away what was typed but not yet read.
  void drop_input();

 private:
  void flush_beep();
  void tell_prompt(bool on);

  // The page's key data as the pump drives it.
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override;
  void block(int ms, bool input) override;

  Renderer renderer_;
  InputPump pump_{*this, clock_};
  std::string out_;
  int prompt_ = -1;  // what the page was last told: 1 at a numeric prompt
};

}  // namespace kalip::web
