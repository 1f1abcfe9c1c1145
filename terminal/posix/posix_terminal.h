// The real terminal: the one on standard input and output, in raw mode.
// Each thing it sets up is a member that undoes itself, so the terminal is
// given back, in the reverse order, on every way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/decoder/decoded_input.h"
#include "terminal/model/back_end.h"
#include "terminal/model/input_pump.h"
#include "terminal/model/terminal.h"
#include "terminal/posix/descriptors.h"
#include "terminal/posix/output.h"
#include "terminal/posix/raw_mode.h"
#include "terminal/posix/signals.h"
#include "terminal/posix/size.h"
#include "terminal/posix/takeover.h"
#include "terminal/posix/window_request.h"
#include "terminal/render/renderer.h"

namespace kalip {

class PosixTerminal : public BackEnd, private DecodedInput {
 public:
  // Standard input and standard output are both the same terminal.
  static bool standard_streams_are_one_terminal() { return posix::standard_streams_are_one_terminal(); }

  // Takes the terminal over: descriptors, signal handlers, raw mode, the
  // renderer's start sequences and the keyboard protocol. Throws
  // std::system_error, with the terminal untouched, when it cannot be set
  // up for want of a resource. Its waits and beeps keep the time of
  // `clock`, the program's.
  explicit PosixTerminal(Clock& clock);
  PosixTerminal(Clock& clock, TermCaps caps);
  // Gives the terminal back as it was found; writes nothing into a
  // terminal that went away.
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void present(const Screen& screen) override;
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

 private:
  // The program must end: the terminal went away, or an ending signal.
  std::optional<ProgramEnd> ending() const;
  void write(std::string_view bytes);
  void arm_crash_restore();
  // Stops, continues and resizes noted by the handlers; true when what the
  // terminal shows was lost.
  bool follow_signals();
  void suspend();
  void resume();
  void flush_beep();
  // The size again; the notice, if it shows, must be presented again.
  void refit();
  // While the screen does not fit: keys are refused with a beep, and the
  // wait ends only when it fits again (or the program must end). Says how
  // long it stood still.
  Wake paused();

  // The waits, as the pump runs them: for keys, and behind the notice.
  class KeyWait;
  class NoticePause;

  // The terminal's input as the pump drives it; with no resize signal the
  // size is looked at now and then.
  bool ended() const override { return ending().has_value(); }
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override;
  std::int64_t deadline(std::int64_t now_us) const override;
  void block(int ms, bool input) override;

  Renderer renderer_;
  InputPump pump_{*this, clock_};
  posix::Descriptors fds_;
  posix::SignalHandling signals_;
  posix::RawMode raw_;
  posix::Output out_;
  posix::ScreenHold screen_;
  posix::KeyboardProtocol protocol_;
  // Given back first: the window's size, while the screen is still held.
  posix::WindowRequest window_;
  posix::Size size_;
  bool resize_signalled_ = true;   // SIGWINCH reaches us: our controlling terminal
  bool notice_presented_ = false;  // the notice was presented at this size
  bool redraw_ = false;            // this wait saw what the terminal showed lost
  std::vector<InputEvent> typed_at_start_;  // during the questions and the window request
  std::string frame_;
};

}  // namespace kalip
