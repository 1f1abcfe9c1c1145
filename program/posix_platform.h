// The program on a POSIX system: the command line as the bytes it came
// in, messages in the locale's code set, the terminal on standard input
// and output.
#pragma once

#include <optional>

#include "program/platform.h"
#include "terminal/posix/posix_terminal.h"
#include "terminal/model/system_clock.h"

namespace kalip::program {

class PosixPlatform : public Platform {
 public:
  // Sets the handler for memory that runs out before the terminal is
  // taken: first thing, before anything is allocated.
  PosixPlatform(int argc, char** argv);

  std::vector<std::string> arguments() override;
  Language language() override;
  bool write_output(std::string_view utf8) override;
  void write_error(std::string_view utf8) override;
  std::optional<Refusal> refusal() override;
  Clock& clock() override { return clock_; }
  Terminal* take_terminal(std::string& line) override;
  void give_back_terminal() override { terminal_.reset(); }
  int exit_status(const shell::Ending& ending, int status) override;

 private:
  const TermCaps& caps();

  int argc_;
  char** argv_;
  std::optional<TermCaps> caps_;
  SystemClock clock_;
  std::optional<PosixTerminal> terminal_;
};

}  // namespace kalip::program
