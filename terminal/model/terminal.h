// The two things outside the program that the console talks to: the
// terminal (screen out, keys in) and the clock. Both are interfaces so that
// tests drive every screen with scripted keys and a fake clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/model/keys.h"
#include "terminal/model/run_time_error.h"
#include "terminal/model/screen.h"

namespace kalip {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in microseconds.
  virtual std::int64_t now_us() = 0;
  // Local date and time of day, with hundredths of a second.
  virtual LocalTime local_now() = 0;
};

class Terminal {
 public:
  static constexpr std::int64_t kForever = -1;
  virtual ~Terminal() = default;

  // What a wait brings besides input.
  struct Wake {
    // What the terminal showed was lost (a resize, a stop and continue):
    // the screen must be presented again.
    bool redraw = false;
    // The program must end so (the terminal went away, an ending signal
    // came); the terminal takes no more output meanwhile.
    std::optional<ProgramEnd> end;
    // How long the wait stood still because the terminal could not show
    // the screen (keys refused meanwhile): timed waits add it to their ends.
    std::int64_t paused_us = 0;
  };

  // Brings the terminal to show `screen` (cells, palette, cursor) and
  // flushes it. Called before every wait for input.
  virtual void present(const Screen& screen) = 0;
  virtual void beep() = 0;

  // Waits until input arrives or the monotonic deadline (microseconds,
  // kForever for none) passes, and appends the decoded events to `out`.
  // A deadline already past only takes what is pending, without waiting.
  // May return early with nothing (a signal was handled); callers loop.
  // Events already in `out` are keys the caller has no room for yet: then
  // no more input is read (the terminal's own buffer holds it, so nothing
  // typed is lost), and the wait ends at the deadline or for a signal.
  virtual Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) = 0;
};

}  // namespace kalip
