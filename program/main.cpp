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
#include "console/console.h"
#include "terminal/posix/environment.h"
#include "terminal/posix/posix_terminal.h"
#include "terminal/posix/stack.h"
#include "terminal/posix/terminal_type.h"
#include "dies/main_menu.h"
#include "program/arguments.h"
#include "program/record_file.h"
#include "shell/loop.h"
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

// A record that could not be written is told after the terminal is given
// back: one line, and status 74 in place of an ordinary end's.
constexpr int kRecordNotWritten = 74;

int main(int argc, char** argv) {
  std::optional<std::string> record_path;
  if (auto status = kalip::program::answer_arguments(argc, argv, &record_path)) return *status;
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
  std::unique_ptr<kalip::program::RecordFile> record_file;
  std::optional<kalip::program::Recorder> recorder;
  if (record_path) {
    std::string error;
    record_file = kalip::program::open_record_file(*record_path, error);
    if (!record_file) {
      const std::string shown = kalip::program::printable(*record_path);
      const std::string line =
          turkish ? "kalip: kayıt dosyası '" + shown + "' açılamıyor: " + error + "\n"
                  : "kalip: cannot open the record file '" + shown + "': " + error + "\n";
      std::fputs(kalip::program::in_code_set(line, kalip::posix::caps_from_environment()).c_str(),
                 stderr);
      return 2;
    }
    recorder.emplace(*record_file, kalip::program::record_format_of(*record_path), KALIP_VERSION,
                     clock.local_now());
  }
  // The line about the record, after the terminal is given back.
  const auto record_told = [&](int status) {
    if (!recorder || recorder->failures() == 0) return status;
    const std::string line =
        recorder->failure_line(kalip::program::printable(*record_path), turkish);
    std::fputs(kalip::program::in_code_set(line, kalip::posix::caps_from_environment()).c_str(),
               stderr);
    return status == 0 || status == 1 || status == 130 ? kRecordNotWritten : status;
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
    kalip::Console console(*terminal, clock);
    kalip::screens::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu(),
                      kalip::screens::Next::to(kalip::screens::Frame::Opening),
                      recorder ? &*recorder : nullptr);
  } catch (const kalip::ProgramEnd& end) {
    terminal.reset();
    const int status = record_told(end.status);
    if (end.signal != 0) end_by_signal(end.signal);
    return status;
  } catch (const std::bad_alloc&) {
    terminal.reset();
    std::fputs("kalip: out of memory\n", stderr);
    return record_told(kNoResource);
  } catch (const std::exception& e) {
    terminal.reset();
    std::fprintf(stderr, "kalip: %s\n", e.what());
    return record_told(70);
  } catch (...) {
    terminal.reset();
    std::fputs("kalip: internal error\n", stderr);
    return record_told(70);
  }
  return 0;
}
