// kalip: the press-tool calculator on the terminal it is started in.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include <unistd.h>

#include "terminal/run_time_error.h"
#include "console/console.h"
#include "terminal/posix/posix_terminal.h"
#include "terminal/posix/terminal_type.h"
#include "dies/main_menu.h"
#include "shell/program.h"
#include "screens/screens.h"

namespace {

// Ends the process as `sig` does by default, so that the parent sees it.
[[noreturn]] void end_by_signal(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(sig);
  _exit(128 + sig);
}

}  // namespace

int main() {
  if (!kalip::PosixTerminal::standard_streams_are_terminals()) {
    std::fputs("kalip: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  // Checked before anything is sent: such a terminal would show the
  // screen's sequences as text.
  const char* term = std::getenv("TERM");
  if (!kalip::posix::positions_cursor(term ? term : "")) {
    std::fputs(kalip::posix::cannot_position_message(term).c_str(), stderr);
    return 2;
  }
  std::optional<kalip::PosixTerminal> terminal;
  try {
    kalip::SystemClock clock;
    terminal.emplace();
    kalip::Console console(*terminal, clock);
    kalip::shell::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu());
  } catch (const kalip::ProgramEnd& end) {
    terminal.reset();
    if (end.signal != 0) end_by_signal(end.signal);
    return end.status;
  } catch (const std::exception& e) {
    terminal.reset();
    std::fprintf(stderr, "kalip: %s\n", e.what());
    return 70;
  } catch (...) {
    terminal.reset();
    std::fputs("kalip: internal error\n", stderr);
    return 70;
  }
  return 0;
}
