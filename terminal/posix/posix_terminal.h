// The real terminal and clock: the terminal on standard input and output in
// raw mode, and the system clock.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace kalip {

class SystemClock : public Clock {
 public:
  std::int64_t now_us() override;
  LocalTime local_now() override;
};

// CLOCK_MONOTONIC in microseconds.
std::int64_t monotonic_us();

class PosixTerminal : public Terminal {
 public:
  // Both standard input and standard output are terminals.
  static bool standard_streams_are_terminals();

  // Takes the terminal over: raw mode, signal handlers, the renderer's
  // start sequences and the keyboard protocol negotiation. Throws
  // std::system_error when the terminal cannot be set up.
  PosixTerminal();
  explicit PosixTerminal(TermCaps caps);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void present(const Screen& screen) override;
  void beep() override;
  void wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  // Gives the terminal back as it was found. Safe to call more than once;
  // writes nothing into a terminal that went away.
  void restore();

  bool keyboard_protocol() const { return protocol_; }

 private:
  void open_terminal();
  void install_handlers();
  void remove_handlers();
  void set_raw();
  void enter();         // renderer start sequences, keyboard protocol push
  void leave(std::string& out);
  void negotiate();
  void update_leave_bytes();
  void query_size();
  void redraw();
  // Signals noted by the handlers; true when one was dealt with.
  bool handle_signals();
  void suspend();
  void resume();
  // One read of what the terminal has sent; false at its end.
  void read_input(std::vector<InputEvent>& out);
  void write_all(const std::string& bytes);
  void write_bounded(const std::string& bytes, int timeout_ms);
  void flush_beep();
  [[noreturn]] void terminal_gone();

  Renderer renderer_;
  KeyDecoder decoder_;
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool own_in_ = false, own_out_ = false;  // reopened, closed at the end
  int in_flags_ = -1, out_flags_ = -1;     // flags to put back when shared
  termios saved_{};
  bool raw_ = false;
  bool entered_ = false;
  bool protocol_ = false;
  bool dead_ = false;
  bool restored_ = false;
  bool handlers_ = false;
  bool beep_pending_ = false;
  std::int64_t last_beep_us_ = -1'000'000'000;
  const Screen* last_ = nullptr;
  std::vector<InputEvent> early_;  // keys typed during the negotiation
  std::string out_;
};

}  // namespace kalip
