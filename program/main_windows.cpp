// kalip.exe: the press-tool calculator in the Windows console it is
// started in (a window of its own when started from the desktop).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include "console/console.h"
#include "dies/main_menu.h"
#include "program/arguments.h"
#include "screens/screens.h"
#include "shell/program.h"
#include "terminal/model/run_time_error.h"
#include "terminal/windows/windows_terminal.h"

namespace {

// A resource the start needs is missing.
constexpr int kNoResource = 71;

// The messages' language: the locale variables when one is set (as on
// Linux), else the language of the user's Windows.
kalip::program::Language language() {
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* s = std::getenv(v); s && *s) return kalip::program::language_from_environment();
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_TURKISH ? kalip::program::Language::Turkish
                                                                   : kalip::program::Language::English;
}

// The command line's answer, in UTF-8 as on Linux; a console is told so
// while it is written.
std::optional<int> answer(int argc, char** argv) {
  DWORD mode;
  const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
                       GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
  const UINT cp = GetConsoleOutputCP();
  if (console) SetConsoleOutputCP(CP_UTF8);
  const std::optional<int> status = kalip::program::answer_arguments(argc, argv, language());
  std::fflush(stdout);
  std::fflush(stderr);
  if (console) SetConsoleOutputCP(cp);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = answer(argc, argv)) return *status;
  if (!kalip::WindowsTerminal::standard_streams_are_console()) {
    std::fputs("kalip: standard input and output must be a console\n", stderr);
    return 2;
  }
  kalip::WindowsClock clock;
  std::optional<kalip::WindowsTerminal> terminal;
  try {
    terminal.emplace(clock);
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "kalip: cannot take the console over: %s\n", e.what());
    return kNoResource;
  }
  try {
    kalip::Console console(*terminal, clock);
    kalip::shell::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu());
  } catch (const kalip::ProgramEnd& end) {
    terminal.reset();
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
