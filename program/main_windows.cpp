// kalip.exe: the press-tool calculator in the Windows console it is
// started in (a window of its own when started from the desktop).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include "console/console.h"
#include "dies/main_menu.h"
#include "program/arguments.h"
#include "program/record_file.h"
#include "screens/screens.h"
#include "shell/loop.h"
#include "terminal/model/run_time_error.h"
#include "terminal/windows/windows_terminal.h"

namespace {

// A resource the start needs is missing.
constexpr int kNoResource = 71;
// A record that could not be written: as on Linux.
constexpr int kRecordNotWritten = 74;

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

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> record_path;
  if (auto status = answer(argc, argv, &record_path)) return *status;
  if (!kalip::WindowsTerminal::standard_streams_are_console()) {
    std::fputs("kalip: standard input and output must be a console\n", stderr);
    return 2;
  }
  const bool turkish =
      kalip::program::language_from_environment() == kalip::program::Language::Turkish;
  kalip::WindowsClock clock;
  std::unique_ptr<kalip::program::RecordFile> record_file;
  std::optional<kalip::program::Recorder> recorder;
  if (record_path) {
    std::string error;
    record_file = kalip::program::open_record_file(*record_path, error);
    if (!record_file) {
      const std::string shown = kalip::program::printable(*record_path);
      tell(turkish ? "kalip: kayıt dosyası '" + shown + "' açılamıyor: " + error + "\n"
                   : "kalip: cannot open the record file '" + shown + "': " + error + "\n");
      return 2;
    }
    recorder.emplace(*record_file, kalip::program::record_format_of(*record_path), KALIP_VERSION,
                     clock.local_now());
  }
  // The line about the record, after the console is given back.
  const auto record_told = [&](int status) {
    if (!recorder || recorder->failures() == 0) return status;
    tell(recorder->failure_line(kalip::program::printable(*record_path), turkish));
    return status == 0 || status == 1 || status == 130 ? kRecordNotWritten : status;
  };
  std::optional<kalip::WindowsTerminal> terminal;
  try {
    terminal.emplace(clock);
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "kalip: cannot take the console over: %s\n", e.what());
    return kNoResource;
  }
  try {
    kalip::Console console(*terminal, clock);
    kalip::screens::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu(),
                      kalip::screens::Next::to(kalip::screens::Frame::Opening),
                      recorder ? &*recorder : nullptr);
  } catch (const kalip::ProgramEnd& end) {
    terminal.reset();
    return record_told(end.status);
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
