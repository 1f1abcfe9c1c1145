// kalip in the browser page: the same screens as on a terminal, run again
// and again. Where a run ends (the closing screen, an error report, a
// break) the page says so, with the status the terminal build would exit
// with, and a key starts the next run.
#include <emscripten.h>

#include <exception>
#include <new>
#include <vector>

#include "console/console.h"
#include "dies/main_menu.h"
#include "screens/screens.h"
#include "shell/program.h"
#include "terminal/run_time_error.h"
#include "web/web_terminal.h"

namespace {

// `status` is the exit status of the terminal build for the same ending;
// it counts only where `ended`.
EM_JS(void, host_ended, (int ended, int status), { Module.host.ended(ended, status); });

// The terminal build's statuses: an ending signal as a shell reports it,
// no memory 71, any other failure 70.
int exit_status(const kalip::ProgramEnd& end) { return end.signal ? 128 + end.signal : end.status; }
constexpr int kNoResource = 71;
constexpr int kSoftwareFailure = 70;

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
  kalip::web::WebTerminal terminal;
  for (;;) {
    terminal.start();
    int status = 0;
    try {
      // A fresh console and fresh numbers: nothing is kept between runs.
      kalip::Console console(terminal, clock);
      kalip::shell::Numbers numbers;
      kalip::shell::run(console, numbers, kalip::dies::main_menu());
    } catch (const kalip::ProgramEnd& end) {
      status = exit_status(end);
    } catch (const std::bad_alloc&) {
      status = kNoResource;
    } catch (const std::exception&) {
      status = kSoftwareFailure;
    }
    terminal.finish();
    terminal.drop_input();  // keys typed into the last screen do not restart it
    host_ended(1, status);
    wait_for_key(terminal);
    host_ended(0, 0);
  }
}
