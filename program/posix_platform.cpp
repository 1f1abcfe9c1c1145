#include "program/posix_platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <system_error>

#include <unistd.h>

#include "terminal/posix/environment.h"
#include "terminal/posix/stack.h"
#include "terminal/posix/terminal_type.h"

namespace kalip::program {
namespace {

// Memory runs out before the terminal is taken over. Said here and now: an
// exception might find no memory to be thrown in.
void no_memory_at_start() {
  static const char kLine[] = "kalip: not enough memory to start\n";
  (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(shell::kNoResource);
}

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

PosixPlatform::PosixPlatform(int argc, char** argv) : argc_(argc), argv_(argv) {
  // The tables are constants: nothing is allocated before this.
  std::set_new_handler(no_memory_at_start);
}

std::vector<std::string> PosixPlatform::arguments() {
  std::vector<std::string> args;
  for (int i = 1; i < argc_; ++i) args.emplace_back(argv_[i] ? argv_[i] : "");
  return args;
}

Language PosixPlatform::language() {
  return language_of(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

const TermCaps& PosixPlatform::caps() {
  if (!caps_) caps_ = posix::caps_from_environment();
  return *caps_;
}

bool PosixPlatform::write_output(std::string_view utf8) {
  const std::string out = in_code_set(utf8, caps());
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void PosixPlatform::write_error(std::string_view utf8) {
  const std::string err = in_code_set(utf8, caps());
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fflush(stderr);
}

std::optional<Refusal> PosixPlatform::refusal() {
  if (!PosixTerminal::standard_streams_are_one_terminal())
    return Refusal{2, "kalip: standard input and output must be a terminal\n"};
  // Checked before anything is sent: such a terminal would show the
  // screen's sequences as text.
  const char* term = std::getenv("TERM");
  if (!posix::positions_cursor(term ? term : ""))
    return Refusal{2, posix::cannot_position_message(term ? term : "")};
  if (!posix::reserve_stack())
    return Refusal{shell::kNoResource, "kalip: not enough memory to start (the stack is limited)\n"};
  if (!posix::reserve_heap()) return Refusal{shell::kNoResource, "kalip: not enough memory to start\n"};
  return std::nullopt;
}

Terminal* PosixPlatform::take_terminal(std::string& line) {
  try {
    terminal_.emplace(clock_);
  } catch (const std::system_error& e) {
    line = std::string("kalip: cannot take the terminal over: ") + e.what() + "\n";
    return nullptr;
  }
  return &*terminal_;
}

int PosixPlatform::exit_status(const shell::Ending& ending, int status) {
  if (ending.signal != 0) end_by_signal(ending.signal);
  return status;
}

}  // namespace kalip::program
