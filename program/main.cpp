// kalip: the press-tool calculator on the terminal it is started in.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "terminal/run_time_error.h"
#include "console/console.h"
#include "terminal/posix/posix_terminal.h"
#include "terminal/posix/stack.h"
#include "terminal/posix/terminal_type.h"
#include "dies/main_menu.h"
#include "program/arguments.h"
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

// A resource the start needs is missing (memory, descriptors).
constexpr int kNoResource = 71;

// Memory runs out before the terminal is taken over. Said here and now: an
// exception might find no memory to be thrown in.
void no_memory_at_start() {
  static const char kLine[] = "kalip: not enough memory to start\n";
  (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(kNoResource);
}

// The program's tables are built before main, so the handler comes first.
struct NoMemoryAtStart {
  NoMemoryAtStart() { std::set_new_handler(no_memory_at_start); }
};
__attribute__((init_priority(101))) NoMemoryAtStart no_memory_handler;

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalip::program::answer_arguments(argc, argv)) return *status;
  if (!kalip::PosixTerminal::standard_streams_are_one_terminal()) {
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
  if (!kalip::posix::reserve_stack()) {
    std::fputs("kalip: not enough memory to start (the stack is limited)\n", stderr);
    return kNoResource;
  }
  if (!kalip::posix::reserve_heap()) {
    std::fputs("kalip: not enough memory to start\n", stderr);
    return kNoResource;
  }
  std::optional<kalip::PosixTerminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "kalip: cannot take the terminal over: %s\n", e.what());
    return kNoResource;
  }
  std::set_new_handler(nullptr);
  try {
    kalip::SystemClock clock;
    kalip::Console console(*terminal, clock);
    kalip::shell::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu());
  } catch (const kalip::ProgramEnd& end) {
    terminal.reset();
    if (end.signal != 0) end_by_signal(end.signal);
    return end.status;
  } catch (const std::bad_alloc&) {
    terminal.reset();
    std::fputs("kalip: out of memory\n", stderr);
    return kNoResource;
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
