// kalip in the browser page: the same screens as on a terminal, run again
// and again. Where a run ends (the closing screen, an error report, a
// break) the page says so, with the status the terminal build would exit
// with, and a key starts the next run.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "dies/materials.h"
#include "program/run_screens.h"
#include "shell/ending.h"
#include "shell/error_report.h"
#include "shell/pieces.h"
#include "shell/record.h"
#include "terminal/model/cp857.h"
#include "terminal/model/run_time_error.h"
#include "terminal/model/system_clock.h"
#include "terminal/web/web_terminal.h"

namespace {

// `status` is the exit status of the terminal build for the same ending;
// it counts only where `ended`.
EM_JS(void, host_ended, (int ended, int status), { Module.host.ended(ended, status); });

#ifndef KALIP_VERSION
#error "KALIP_VERSION is set by the build from the project's version"
#endif

// The record of the calculations, as `--record` writes it: the heading of
// this page's session and each calculation's block, in text and CSV.
EM_JS(void, host_record_start, (const char* text, const char* csv, const char* columns), {
  Module.host.recordStart(UTF8ToString(text), UTF8ToString(csv), UTF8ToString(columns));
});
EM_JS(void, host_record, (const char* text, const char* csv), {
  Module.host.record(UTF8ToString(text), UTF8ToString(csv));
});
// The table of material strengths, as JSON.
EM_JS(void, host_materials, (const char* json), { Module.host.materials(UTF8ToString(json)); });

// What a screen reader says once a result is on the screen (UTF-8).
EM_JS(void, host_result, (const char* text), { Module.host.result(UTF8ToString(text)); });
// Texts the page reads the screen by: the opening and closing screens'
// band messages (read once, not as they scroll) and the error report's
// last line (UTF-8).
EM_JS(void, host_texts, (const char* opening, const char* closing, const char* report_end), {
  Module.host.texts(UTF8ToString(opening), UTF8ToString(closing), UTF8ToString(report_end));
});

class PageRecord : public kalip::shell::RecordObserver {
 public:
  void calculated(const kalip::shell::Account& account) override {
    host_record(kalip::shell::text_block(account).c_str(), kalip::shell::csv_block(account).c_str());
    // "Kesme Boşluğu .06 mm": each result as the box shows it, with its unit.
    std::string said;
    for (const kalip::shell::AccountLine& r : account.results) {
      if (!said.empty()) said += ", ";
      said += r.label + ' ' + r.value;
      if (!r.unit.empty()) said += ' ' + r.unit;
    }
    host_result(said.c_str());
  }
};

// A band's message as UTF-8, without the blank cells it enters with.
std::string band_message(const std::string& cp857_text) {
  std::string text;
  for (const char c : cp857_text)
    if (c != '\0') text += c;
  return kalip::cp857::to_utf8(text);
}

void start_record(kalip::Clock& clock) {
  const kalip::LocalTime now = clock.local_now();
  // The CSV's byte order mark would not survive the page's UTF-8 decoder
  // (it drops a leading one): the page puts it before these columns.
  host_record_start(kalip::shell::text_heading(now, KALIP_VERSION).c_str(),
                    kalip::shell::csv_heading(now, KALIP_VERSION).c_str(),
                    kalip::shell::csv_columns().c_str());
}

std::string json_text(std::string_view s) {
  std::string r = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + '"';
}

// [{kind, standard, name, tensile: [min, max, typical], shear: [...]}, ...]
// with the values as the page shows and types them.
std::string materials_json() {
  using namespace kalip::dies;
  std::string j = "[";
  for (const Material& m : materials()) {
    const MaterialKind& k = kind_of(m);
    const Strengths s = strengths(m);
    if (j.size() > 1) j += ',';
    j += "{\"kind\":" + json_text(k.turkish) + ",\"standard\":" + json_text(k.standard) +
         ",\"name\":" + json_text(m.name) + ",\"tensile\":[" + json_text(s.tensile_min) + ',' +
         json_text(s.tensile_max) + ',' + json_text(s.tensile_typical) + "],\"shear\":[" +
         json_text(s.shear_min) + ',' + json_text(s.shear_max) + ',' + json_text(s.shear_typical) + "]}";
  }
  return j + "]";
}

// Waits for a key, not for a modifier pressed alone.
void wait_for_key(kalip::web::WebTerminal& terminal) {
  std::vector<kalip::InputEvent> events;
  for (;;) {
    events.clear();
    terminal.wait_input(kalip::Terminal::kForever, events);
    for (const kalip::InputEvent& e : events)
      if (e.kind == kalip::InputEvent::Kind::Key) return;
  }
}

}  // namespace

int main() {
  kalip::SystemClock clock;
  kalip::web::WebTerminal terminal(clock);
  PageRecord record;
  start_record(clock);
  // The material table once the opening screen is on the page.
  terminal.after_shown([] { host_materials(materials_json().c_str()); });
  host_texts(band_message(kalip::shell::opening_marquee_text()).c_str(),
             band_message(kalip::shell::closing_marquee_text()).c_str(),
             std::string(kalip::shell::kReturnToSystem).c_str());
  for (;;) {
    terminal.start();
    int status = 0;
    try {
      // The screens of the terminal build; nothing is kept between runs.
      kalip::program::run_screens(terminal, clock, &record);
    } catch (...) {
      // The terminal build's status, an ending signal as a shell reports it.
      status = kalip::shell::current_ending().reported_status();
    }
    terminal.finish();
    terminal.drop_input();  // keys typed into the last screen do not restart it
    host_ended(1, status);
    wait_for_key(terminal);
    host_ended(0, 0);
  }
}
