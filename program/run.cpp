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
  std::optional<std::string> record_path;
  {
    const std::vector<std::string> args = platform.arguments();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const Outcome o = parse_arguments(argv, language, &record_path, platform.help());
    if (!o.run) {
      // Output that could not be written (a full disk, a closed pipe) is a
      // failure.
      const bool written = o.out.empty() || platform.write_output(o.out);
      if (!o.err.empty()) platform.write_error(o.err);
      return !written && o.status == 0 ? 1 : o.status;
    }
  }
  if (std::optional<Refusal> refusal = platform.refusal()) {
    platform.write_error(refusal->line);
    return refusal->status;
  }

  RunRecord record;
  if (record_path) {
    std::string line;
    if (!record.open(*record_path, language == Language::Turkish, KALIP_VERSION,
                     platform.clock().local_now(), line)) {
      platform.write_error(line);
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
    run_screens(*terminal, platform.clock(), record.recorder());
  } catch (...) {
    end = shell::current_ending();
  }
  platform.give_back_terminal();
  // What there is to say, once the terminal is given back.
  if (!end.message.empty()) platform.write_error("kalip: " + end.message + "\n");
  const int status = record.ended(end.reported_status(), line);
  if (!line.empty()) platform.write_error(line);
  return platform.exit_status(end, status);
}

}  // namespace kalip::program
