// The end of a run after a run-time error or a break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/model/run_time_error.h"

namespace kalip {
class Console;
}  // namespace kalip

namespace kalip::shell {

// The message of a run-time error number.
std::string_view error_message(int number);

// The main module's name as the report shows it, padded to 8 characters.
inline constexpr const char* kModuleName = "KALIP   ";

// "XXXX:XXXX" for an error location.
std::string error_location_text(std::uint32_t location);

// Prints the report for `error` from the row below the cursor, then ends
// as end_after_error does with status 1. Never returns.
[[noreturn]] void error_report(Console& console, const RunTimeError& error);

// The last line of the report, before its wait for a key.
inline constexpr std::string_view kReturnToSystem = "Hit any key to return to system";

// kReturnToSystem, a short pause, the queue discarded,
// the wait for one new key, then ProgramEnd{status}. Never returns.
[[noreturn]] void end_after_error(Console& console, int status);

}  // namespace kalip::shell
