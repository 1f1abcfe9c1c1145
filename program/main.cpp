// kalip: the press-tool calculator on the terminal it is started in.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "terminal/model/run_time_error.h"
#include "terminal/posix/environment.h"
#include "terminal/posix/posix_terminal.h"
#include "terminal/posix/stack.h"
#include "terminal/posix/terminal_type.h"
#include "program/arguments.h"
#include "program/record_file.h"
#include "program/run_screens.h"
#include "shell/ending.h"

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
constexpr int kNoResource = kalip::shell::kNoResource;

// Memory runs out before the terminal is taken over. Said here and now: an
// exception might find no memory to be thrown in.
void no_memory_at_start() {
  static const char kLine[] = "kalip: not enough memory to start\n";
  (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(kNoResource);
}

}  // namespace

int main(int argc, char** argv) {
  // The tables are constants: nothing is allocated before this.
  std::set_new_handler(no_memory_at_start);
  std::optional<std::string> record_path;
  bool screen_reader = false;
  if (auto status = kalip::program::answer_arguments(argc, argv, &record_path, nullptr, &screen_reader))
    return *status;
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
  const bool turkish =
      kalip::program::language_from_environment() == kalip::program::Language::Turkish;
  kalip::SystemClock clock;
  kalip::program::RunRecord record;
  if (record_path) {
    std::string line;
    if (!record.open(*record_path, turkish, KALIP_VERSION, clock.local_now(), line)) {
      std::fputs(kalip::program::in_code_set(line, kalip::posix::caps_from_environment()).c_str(),
                 stderr);
      return 2;
    }
  }
  // The line about the record, after the terminal is given back.
  const auto record_told = [&](int status) {
    std::string line;
    status = record.ended(status, line);
    if (!line.empty())
      std::fputs(kalip::program::in_code_set(line, kalip::posix::caps_from_environment()).c_str(),
                 stderr);
    return status;
  };
  std::optional<kalip::PosixTerminal> terminal;
  try {
    terminal.emplace(clock);
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "kalip: cannot take the terminal over: %s\n", e.what());
    return kNoResource;
  }
  std::set_new_handler(nullptr);
  try {
    kalip::program::run_screens(*terminal, clock, record, screen_reader);
  } catch (...) {
    const kalip::shell::Ending end = kalip::shell::current_ending();
    terminal.reset();
    if (!end.message.empty()) std::fprintf(stderr, "kalip: %s\n", end.message.c_str());
    const int status = record_told(end.status);
    if (end.signal != 0) end_by_signal(end.signal);
    return status;
  }
  return 0;
}
