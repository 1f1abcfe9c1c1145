// The two things outside the program that the console talks to: the
// terminal (screen out, keys in) and the clock. Both are interfaces so that
// tests drive every screen with scripted keys and a fake clock.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/keys.h"
#include "terminal/screen.h"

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

  // Brings the terminal to show `screen` (cells, palette, cursor) and
  // flushes it. Called before every wait for input.
  virtual void present(const Screen& screen) = 0;
  virtual void beep() = 0;

  // Waits until input arrives or the monotonic deadline (microseconds,
  // kForever for none) passes, and appends the decoded events to `out`.
  // A deadline already past only takes what is pending, without waiting.
  // May return early with nothing (a signal was handled, the screen was
  // redrawn); callers loop. Throws ProgramEnd when the program must end
  // (the terminal went away, a terminating signal arrived).
  virtual void wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) = 0;
};

}  // namespace kalip
