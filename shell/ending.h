// How a run of the program ended, as the exit status the program gives:
// one mapping for every program that runs the shell (the terminal's, the
// browser page's).
#pragma once

#include <string>

namespace kalip::shell {

// Statuses besides a run's own (0 after the closing screen, 1 after a
// run-time error report, 130 after a break).
inline constexpr int kSoftwareFailure = 70;  // an internal error
inline constexpr int kNoResource = 71;       // memory (or another resource) ran out

struct Ending {
  int status = 0;
  int signal = 0;       // not 0: the program ends as this signal does by default
  std::string message;  // a line for standard error, empty for none
  // The status a shell reports for it (128 + the signal's number).
  int reported_status() const { return signal != 0 ? 128 + signal : status; }
};

// The ending of the exception being handled: ProgramEnd as it says, no
// memory kNoResource, anything else kSoftwareFailure with its message.
// Only within a catch block.
Ending current_ending();

}  // namespace kalip::shell
