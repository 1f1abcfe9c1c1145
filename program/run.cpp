#include <new>
#include <optional>
#include <string>
#include <vector>

#include "program/platform.h"
#include "program/record_file.h"
#include "program/run_screens.h"

#ifndef KALIP_VERSION
#error "KALIP_VERSION is set by the build from the project's version"
#endif

namespace kalip::program {

int run(Platform& platform) {
  const Language language = platform.language();
  const bool turkish = language == Language::Turkish;
  std::optional<std::string> record_path;
  bool daily = false;
  bool screen_reader = false;
  {
    const std::vector<std::string> args = platform.arguments();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const Outcome o = parse_arguments(argv, language, &record_path,
                                      platform.offers_daily_record() ? &daily : nullptr,
                                      platform.help());
    if (!o.run) {
      // Output that could not be written (a full disk, a closed pipe) is a
      // failure.
      const bool written = o.out.empty() || platform.write_output(o.out);
      if (!o.err.empty()) platform.write_error(o.err);
      return !written && o.status == 0 ? 1 : o.status;
    }
    screen_reader = o.screen_reader;
  }
  if (std::optional<Refusal> refusal = platform.refusal()) {
    platform.write_error(refusal->line);
    return refusal->status;
  }

  // What is said of the daily record stays until it is read.
  const auto tell_of_record = [&](const std::string& line) {
    platform.write_error(line);
    if (daily) platform.keep_on_screen();
  };
  if (daily) {
    std::string error;
    record_path = platform.daily_record(platform.clock().local_now(), error);
    if (!record_path) {
      tell_of_record(turkish ? "kalip: Belgeler klasörü bulunamadı: " + error + "\n"
                             : "kalip: the Documents folder cannot be found: " + error + "\n");
      return 2;
    }
  }
  RunRecord record;
  if (record_path) {
    std::string line;
    if (!record.open(*record_path, turkish, KALIP_VERSION, platform.clock().local_now(), line)) {
      tell_of_record(line);
      return 2;
    }
  }
  std::string line;
  Terminal* terminal = platform.take_terminal(line);
  if (terminal == nullptr) {
    platform.write_error(line);
    return shell::kNoResource;
  }
  // From here on memory that runs out ends the run as an error report
  // would, with the terminal given back.
  std::set_new_handler(nullptr);
  shell::Ending end;
  try {
    run_screens(*terminal, platform.clock(), record.recorder(), screen_reader);
  } catch (...) {
    end = shell::current_ending();
  }
  platform.give_back_terminal();
  // What there is to say, once the terminal is given back.
  if (!end.message.empty()) platform.write_error("kalip: " + end.message + "\n");
  const int status = record.ended(end.reported_status(), line);
  if (!line.empty()) tell_of_record(line);
  return platform.exit_status(end, status);
}

}  // namespace kalip::program
