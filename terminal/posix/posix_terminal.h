// The real terminal: the one on standard input and output, in raw mode.
// Each thing it sets up is a member that undoes itself, so the terminal is
// given back, in the reverse order, on every way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/beep_gate.h"
#include "terminal/key_decoder.h"
#include "terminal/posix/descriptors.h"
#include "terminal/posix/output.h"
#include "terminal/posix/raw_mode.h"
#include "terminal/posix/signals.h"
#include "terminal/posix/size.h"
#include "terminal/posix/system_clock.h"
#include "terminal/posix/takeover.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace kalip {

class PosixTerminal : public Terminal {
 public:
  // Standard input and standard output are both the same terminal.
  static bool standard_streams_are_one_terminal() { return posix::standard_streams_are_one_terminal(); }

  // Takes the terminal over: descriptors, signal handlers, raw mode, the
  // renderer's start sequences and the keyboard protocol. Throws
  // std::system_error, with the terminal untouched, when it cannot be set
  // up for want of a resource.
  PosixTerminal();
  explicit PosixTerminal(TermCaps caps);
  // Gives the terminal back as it was found; writes nothing into a
  // terminal that went away.
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void present(const Screen& screen) override;
  void beep() override;
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  bool keyboard_protocol() const { return protocol_.enabled(); }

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
  // The poll's target: `target`, or earlier for held-back bytes and, with no
  // resize signal, for the next look at the size.
  std::int64_t poll_target(std::int64_t target, std::int64_t now) const;
  // While the screen does not fit: keys are refused with a beep, and the
  // wait ends only when it fits again (or the program must end). Says how
  // long it stood still.
  Wake paused();
  // Waits up to `timeout` ms for input (with `read`) or a signal and reads
  // what came into `into`; false when a signal cut the wait short.
  bool take_input(int timeout, std::vector<InputEvent>& into, bool read);
  void refuse(std::vector<InputEvent>& events);

  Renderer renderer_;
  KeyDecoder decoder_;
  posix::Descriptors fds_;
  posix::SignalHandling signals_;
  posix::RawMode raw_;
  posix::Output out_;
  posix::ScreenHold screen_;
  posix::KeyboardProtocol protocol_;
  posix::Size size_;
  bool resize_signalled_ = true;   // SIGWINCH reaches us: our controlling terminal
  bool notice_presented_ = false;  // the notice was presented at this size
  std::vector<InputEvent> early_;  // keys typed during the negotiation
  std::string frame_;
  BeepGate beep_;
};

}  // namespace kalip
