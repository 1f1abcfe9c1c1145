// The program on Windows: the command line as UTF-16, messages in UTF-16
// to a console and in UTF-8 to a file or a pipe, the console on standard
// input and output.
#pragma once

#include <optional>

#include "program/platform.h"
#include "terminal/model/system_clock.h"
#include "terminal/windows/windows_terminal.h"

namespace kalip::program {

class WindowsPlatform : public Platform {
 public:
  // Sets the handler for memory that runs out before the console is
  // taken: first thing, before anything is allocated. `argv` is wmain's.
  WindowsPlatform(int argc, wchar_t** argv);

  std::vector<std::string> arguments() override;
  Language language() override;
  const HelpText& help() override { return kConsoleHelp; }
  bool offers_daily_record() override { return true; }
  std::optional<std::string> daily_record(const LocalTime& day, std::string& error) override;
  void keep_on_screen() override;
  bool write_output(std::string_view utf8) override;
  void write_error(std::string_view utf8) override;
  std::optional<Refusal> refusal() override;
  Clock& clock() override { return clock_; }
  Terminal* take_terminal(std::string& line) override;
  void give_back_terminal() override { terminal_.reset(); }

 private:
  int argc_;
  wchar_t** argv_;
  SystemClock clock_;
  std::optional<WindowsTerminal> terminal_;
};

}  // namespace kalip::program
