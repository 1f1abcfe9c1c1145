// What the program needs of the system it runs on: the command line, the
// language, standard output and the error line, whether it can run there
// at all, the clock, and the terminal. One implementation a platform
// (posix_platform.h, windows_platform.h), chosen by the build; the tests
// have their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/arguments.h"
#include "shell/ending.h"
#include "terminal/model/terminal.h"

namespace kalip::program {

// Why the program cannot run here: the exit status and the line for
// standard error.
struct Refusal {
  int status;
  std::string line;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The arguments after the program's name, in UTF-8 where the system
  // gives text, as they came where it gives bytes.
  virtual std::vector<std::string> arguments() = 0;
  virtual Language language() = 0;
  // The text of --help for what the program runs on.
  virtual const HelpText& help() { return kTerminalHelp; }
  // Whether --record-daily is an option here, and where it keeps the record
  // of the day `day`: the file's path, or nothing with the system's words
  // in `error` when the folder cannot be found.
  virtual bool offers_daily_record() { return false; }
  virtual std::optional<std::string> daily_record(const LocalTime& day, std::string& error) {
    (void)day;
    error = "no documents folder";
    return std::nullopt;
  }
  // What was just said about the daily record stays on screen until the
  // user has read it, where the window is the program's own and closes
  // when it ends.
  virtual void keep_on_screen() {}
  // UTF-8 text for standard output, written as the system shows it; false
  // when it could not all be written.
  virtual bool write_output(std::string_view utf8) = 0;
  // The error line: UTF-8 text for standard error, as the system shows it.
  virtual void write_error(std::string_view utf8) = 0;

  // Looked at before anything is touched: what stands in the way of a run
  // (standard input and output, the terminal's type, memory), or nothing.
  virtual std::optional<Refusal> refusal() = 0;
  virtual Clock& clock() = 0;
  // Takes the terminal over; nullptr, with the line for standard error,
  // when a resource it needs is missing.
  virtual Terminal* take_terminal(std::string& line) = 0;
  // Gives it back as it was found; nothing when it was not taken.
  virtual void give_back_terminal() = 0;
  // The exit status of a run that ended so, `status` being what the run
  // and its record make of it. A POSIX system ends an ending signal's run
  // by that signal instead, and does not return.
  virtual int exit_status(const shell::Ending& ending, int status) {
    (void)ending;
    return status;
  }
};

// The program: the command line answered, or the screens run on the
// platform's terminal with the record the command line asks for. Returns
// the exit status.
int run(Platform& platform);

}  // namespace kalip::program
