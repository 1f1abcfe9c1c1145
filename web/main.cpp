// kalip in the browser page: the same screens as on a terminal, run again
// and again. Where a run ends (the closing screen, an error report, a
// break) the page says so, and a key starts the next run.
#include <emscripten.h>

#include <vector>

#include "console/console.h"
#include "dies/main_menu.h"
#include "screens/screens.h"
#include "shell/program.h"
#include "terminal/model/run_time_error.h"
#include "terminal/web/web_terminal.h"

namespace {

EM_JS(void, host_ended, (int ended), { Module.host.ended(ended); });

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
  kalip::web::WebClock clock;
  kalip::web::WebTerminal terminal(clock);
  for (;;) {
    terminal.start();
    try {
      // A fresh console and fresh numbers: nothing is kept between runs.
      kalip::Console console(terminal, clock);
      kalip::shell::Numbers numbers;
      kalip::shell::run(console, numbers, kalip::dies::main_menu());
    } catch (const kalip::ProgramEnd&) {
    }
    terminal.drop_input();  // keys typed into the last screen do not restart it
    host_ended(1);
    wait_for_key(terminal);
    host_ended(0);
  }
}
