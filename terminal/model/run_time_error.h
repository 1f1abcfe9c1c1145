// The ways a run stops early: a run-time error of the number model or the
// console, and the end of the program itself.
#pragma once

#include <cstdint>

namespace kalip {

// Run-time error numbers and their messages.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
};

// A run-time error. `location` names the formula (or other place) that
// failed; the error report prints it as XXXX:XXXX.
struct RunTimeError {
  int number;
  std::uint32_t location = 0;
};

// Ends the program: thrown from wherever the end is decided and caught in
// main, which restores the terminal. With a signal the program ends as
// that signal does by default once the terminal is restored.
struct ProgramEnd {
  int status = 0;
  int signal = 0;
};

}  // namespace kalip
