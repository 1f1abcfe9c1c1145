// kalip.exe: the press-tool calculator in the Windows console it is
// started in (a window of its own when started from the desktop).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <optional>
#include <system_error>

#include "program/arguments.h"
#include "program/record_file.h"
#include "program/run_screens.h"
#include "shell/ending.h"
#include "terminal/model/run_time_error.h"
#include "terminal/model/system_clock.h"
#include "terminal/windows/windows_terminal.h"

namespace {


// Text for standard error: UTF-8, which a console is told to expect.
void tell(const std::string& line) {
  const UINT cp = GetConsoleOutputCP();
  if (cp != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  if (cp != CP_UTF8) SetConsoleOutputCP(cp);
}

// The command line's answer, in UTF-8 as on Linux; a console is told so
// while it is written.
std::optional<int> answer(int argc, char** argv, std::optional<std::string>* record) {
  const UINT cp = GetConsoleOutputCP();
  if (cp != 0) SetConsoleOutputCP(CP_UTF8);
  const std::optional<int> status = kalip::program::answer_arguments(argc, argv, record);
  std::fflush(stdout);
  std::fflush(stderr);
  if (cp != 0) SetConsoleOutputCP(cp);
  return status;
}

// Memory runs out before the console is taken over. Said here and now: an
// exception might find no memory to be thrown in.
void no_memory_at_start() {
  static const char kLine[] = "kalip: not enough memory to start\n";
  DWORD done;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &done, nullptr);
  ExitProcess(kalip::shell::kNoResource);
}

}  // namespace

int main(int argc, char** argv) {
  // The tables are constants: nothing is allocated before this.
  std::set_new_handler(no_memory_at_start);
  std::optional<std::string> record_path;
  if (auto status = answer(argc, argv, &record_path)) return *status;
  if (!kalip::WindowsTerminal::standard_streams_are_console()) {
    std::fputs("kalip: standard input and output must be a console\n", stderr);
    return 2;
  }
  const bool turkish =
      kalip::program::language_from_environment() == kalip::program::Language::Turkish;
  kalip::SystemClock clock;
  kalip::program::RunRecord record;
  if (record_path) {
    std::string line;
    if (!record.open(*record_path, turkish, KALIP_VERSION, clock.local_now(), line)) {
      tell(line);
      return 2;
    }
  }
  // The line about the record, after the console is given back.
  const auto record_told = [&](int status) {
    std::string line;
    status = record.ended(status, line);
    if (!line.empty()) tell(line);
    return status;
  };
  std::optional<kalip::WindowsTerminal> terminal;
  try {
    terminal.emplace(clock);
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "kalip: cannot take the console over: %s\n", e.what());
    return kalip::shell::kNoResource;
  }
  std::set_new_handler(nullptr);
  try {
    kalip::program::run_screens(*terminal, clock, record);
  } catch (...) {
    const kalip::shell::Ending end = kalip::shell::current_ending();
    terminal.reset();
    if (!end.message.empty()) tell("kalip: " + end.message + "\n");
    return record_told(end.reported_status());
  }
  return 0;
}
