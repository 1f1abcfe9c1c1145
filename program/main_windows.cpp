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
#include "program/documents.h"
#include "program/record_file.h"
#include "program/run_screens.h"
#include "shell/ending.h"
#include "terminal/model/run_time_error.h"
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
std::optional<int> answer(int argc, char** argv, std::optional<std::string>* record, bool* daily,
                          bool* screen_reader) {
  const UINT cp = GetConsoleOutputCP();
  if (cp != 0) SetConsoleOutputCP(CP_UTF8);
  const std::optional<int> status =
      kalip::program::answer_arguments(argc, argv, record, daily, screen_reader);
  std::fflush(stdout);
  std::fflush(stderr);
  if (cp != 0) SetConsoleOutputCP(cp);
  return status;
}

// Started from the Start menu the program has a console of its own, which
// closes when it ends: a message about the record is kept until Enter.
void keep_on_screen() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  tell("Enter: pencereyi kapat (close this window)\n");
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(in);
  wchar_t line[64];
  DWORD n = 0;
  ReadConsoleW(in, line, 64, &n, nullptr);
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
  bool daily = false;
  bool screen_reader = false;
  if (auto status = answer(argc, argv, &record_path, &daily, &screen_reader)) return *status;
  if (!kalip::WindowsTerminal::standard_streams_are_console()) {
    std::fputs("kalip: standard input and output must be a console\n", stderr);
    return 2;
  }
  const bool turkish =
      kalip::program::language_from_environment() == kalip::program::Language::Turkish;
  kalip::WindowsClock clock;
  kalip::program::RunRecord record;
  if (daily) {
    // The day's file in the documents folder (the Start menu's entry).
    std::string error;
    const auto folder = kalip::program::documents_folder(error);
    if (!folder) {
      tell(turkish ? "kalip: Belgeler klasörü bulunamadı: " + error + "\n"
                   : "kalip: the Documents folder cannot be found: " + error + "\n");
      keep_on_screen();
      return 2;
    }
    record_path = *folder + "\\" + kalip::program::daily_record_name(clock.local_now());
  }
  if (record_path) {
    std::string line;
    if (!record.open(*record_path, turkish, KALIP_VERSION, clock.local_now(), line)) {
      tell(line);
      if (daily) keep_on_screen();
      return 2;
    }
  }
  // The line about the record, after the console is given back.
  const auto record_told = [&](int status) {
    std::string line;
    status = record.ended(status, line);
    if (!line.empty()) {
      tell(line);
      if (daily) keep_on_screen();
    }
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
    kalip::program::run_screens(*terminal, clock, record, screen_reader);
  } catch (...) {
    const kalip::shell::Ending end = kalip::shell::current_ending();
    terminal.reset();
    if (!end.message.empty()) tell("kalip: " + end.message + "\n");
    return record_told(end.reported_status());
  }
  return 0;
}
