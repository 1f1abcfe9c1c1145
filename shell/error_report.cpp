/*
 * Puts a run-time error's text and location on the console's screen, then ends the run by throwing
 * ProgramEnd. A break skips the report and enters at end_after_error with its own status.
 */
#include "shell/error_report.h"

#include <cstdio>

#include "console/console.h"

namespace kalip::shell {

namespace {
// Long enough to notice the message before keys count again.
constexpr std::int64_t kReportPauseUs = 300'000;
}  // namespace

std::string_view error_message(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    default: return "Unprintable error";
  }
}

std::string error_location_text(std::uint32_t location) {
  // Four hex digits, a colon, four more and the terminating null take 10 bytes; 0x00120034 gives
  // "0012:0034".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X:%04X", (location >> 16) & 0xFFFF, location & 0xFFFF);
  return buf;
}

void error_report(Console& console, const RunTimeError& error) {
  Screen& s = console.screen();
  s.tty_cr();
  s.tty_lf();
  s.name_reader_cell(s.row(), 1);  // the message is what a reader must hear
  s.tty_text(error_message(error.number));
  s.tty_text(" in ");
  s.tty_text("module ");
  s.tty_text(kModuleName);
  s.tty_text(" at address ");
  s.tty_text(error_location_text(error.location));
  s.tty_cr();
  s.tty_lf();
  end_after_error(console, 1);
}

void end_after_error(Console& console, int status) {
  Screen& s = console.screen();
  s.tty_cr();
  s.tty_lf();
  s.tty_text(kReturnToSystem);
  console.pause_us(kReportPauseUs);
  // Discarding comes after the pause, so keys typed during it are dropped too and only a later
  // press ends the wait.
  console.take_pending();
  console.drop_typed_ahead();
  console.wait_new_key();
  s.tty_cr();
  s.tty_lf();
  console.present();
  throw ProgramEnd{status};
}

}  // namespace kalip::shell
