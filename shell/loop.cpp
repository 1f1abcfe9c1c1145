/*
 * Runs the program as a chain of screens: run hands each returned Next back to run_screen, which
 * picks the function for its kind. The loop has no exit of its own and is left only by an
 * exception. A RunTimeError is caught here and reported, which ends in ProgramEnd.
 */
#include "shell/loop.h"

#include "terminal/model/run_time_error.h"
#include "shell/error_report.h"
#include "shell/pieces.h"

namespace kalip::shell {

using namespace screens;  // the tables this layer runs

Next run_screen(Console& console, Numbers& numbers, const Menu& main_menu, const Next& screen,
                RecordObserver* observer) {
  switch (screen.kind) {
    case Next::Kind::Frame:
      switch (screen.frame) {
        case Frame::Opening: return opening_screen(console);
        case Frame::MainMenu: return menu_screen(console, numbers, main_menu);
        case Frame::Closing: closing_screen(console);
      }
      break;
    case Next::Kind::Menu: return menu_screen(console, numbers, *screen.menu);
    case Next::Kind::Input: return input_screen(console, numbers, *screen.calc);
    case Next::Kind::Result:
      if (!observer) return result_screen(console, numbers, *screen.calc);
      // The callback runs inside result_screen, between drawing and waiting, so the account is
      // taken from the same numbers that were just printed.
      return result_screen(console, numbers, *screen.calc, [&] {
        observer->calculated(
            account_of(main_menu, *screen.calc, numbers, console.clock().local_now()));
      });
    case Next::Kind::End: break;
  }
  // Reached for Kind::End; the frame cases above either return or throw.
  console.present();
  throw ProgramEnd{0};
}

void run(Console& console, Numbers& numbers, const Menu& main_menu, Next start,
         RecordObserver* observer) {
  try {
    // One screen at a time: each names the next, nothing nests.
    for (Next n = start;;) n = run_screen(console, numbers, main_menu, n, observer);
  } catch (const RunTimeError& error) {
    error_report(console, error);
  }
}

}  // namespace kalip::shell
