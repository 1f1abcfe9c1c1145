// The command line: --help, --version, --materials, --record FILE (on
// Windows also --record-daily) and --screen-reader, anything else a usage
// error.
// Decided before the terminal is touched, so that the program can be asked
// about itself from a script or a pipe.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terminal/model/screen.h"
#include "terminal/render/renderer.h"

namespace kalip::program {

enum class Language { English, Turkish };

// The language of the messages from the locale variables, in the order the C
// library looks at them: the first one set and not empty decides; Turkish
// when it names the Turkish language ("tr", "tr_TR.UTF-8", ...).
Language language_of(const char* lc_all, const char* lc_messages, const char* lang);

// The text of --help in both languages. It differs between a terminal and
// the Windows console in what standard input and output must be, where the
// manual is and the options only Windows has (--record-daily).
struct HelpText {
  std::string_view english;
  std::string_view turkish;
};
extern const HelpText kTerminalHelp;
extern const HelpText kConsoleHelp;

struct Outcome {
  bool run = true;   // no argument: start the program
  int status = 0;    // the exit status when not run
  std::string out;   // for standard output
  std::string err;   // for standard error
  bool screen_reader = false;  // --screen-reader: nothing on screen moves by itself
};

// What the arguments (without the program name) ask for; `record`, if
// given, receives the file of --record FILE (or --record=FILE). Where
// `daily` is given, --record-daily is an option too (the console's `help`
// names it): a record in the user's documents folder, one file a day,
// which the platform finds; `daily` says whether it was asked for.
Outcome parse_arguments(std::span<const char* const> args, Language language,
                        std::optional<std::string>* record = nullptr, bool* daily = nullptr,
                        const HelpText& help = kTerminalHelp);

// A text that can be printed to a terminal: control characters, format
// characters (bidirectional and zero-width ones) and bytes that are not
// UTF-8 shown as \xNN, each byte.
std::string printable(std::string_view text);

// UTF-8 text in the code set of the locale `caps` was read from, for
// standard output and error: what the set lacks as the screen shows it.
std::string in_code_set(std::string_view utf8, const TermCaps& caps);

// The daily record's file name for a day: "kalip-2026-12-24.txt".
std::string daily_record_name(const LocalTime& day);

}  // namespace kalip::program
