// The one loop that puts bytes on the terminal, for frames, for the bytes
// that give the terminal back, and for the crash handler: it only calls
// async-signal-safe functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terminal/model/terminal.h"

namespace kalip::posix {

enum class Written {
  Done,
  Gone,     // the terminal went away (hang-up, end of the link)
  Refused,  // another error: what was not written is lost
  Stalled,  // no progress for `stall_us` and `may_give_up` agreed
};

struct WriteLimits {
  // Polled too, and drained, so that a signal's note interrupts a wait.
  int wake_fd = -1;
  std::int64_t stall_us = 1'000'000;
  // Asked once the terminal has taken nothing for `stall_us`; none: yes.
  bool (*may_give_up)() = nullptr;
};

// Patience is kept on `clock`; the crash handler's is the system clock,
// whose reading is async-signal-safe.
Written write_fully(int fd, const char* bytes, std::size_t n, Clock& clock, const WriteLimits& limits);

}  // namespace kalip::posix
