/*
 * Holds the main menu's table and runs the screens with it. run passes each returned Next to
 * run_screen until an exception ends the loop, and main_menu supplies the table whenever
 * Frame::MainMenu comes up. Result screens run here without a callback.
 */
#include "shell/program.h"

#include "console/run_time_error.h"
#include "console/error_report.h"
#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "shell/pieces.h"

namespace kalip::shell {

const Menu& main_menu() {
  // Built once, on the first call, and kept until the program exits, so references to it stay
  // good. The choices must follow the order of the numbered items: key 5 takes the fifth entry,
  // the curling menu. Items alternate with rules, starting with a rule, so item k (from 0) is at
  // index 2k + 1.
  static const Menu menu{
      "main menu",
      26,
      {
          {4, "╔═════════════════════════╗"},
          {5, "║     KALIP  HESAPLARI    ║"},
          {6, "╚═════════════════════════╝"},
      },
      {
          {7, "╔═══╦═════════════════════╗"},
          {8, "║ 1 ║ KESME KALIPLARI     ║"},
          {9, "╠═══╬═════════════════════╣"},
          {10, "║ 2 ║ BÜKME KALIPLARI     ║"},
          {11, "╠═══╬═════════════════════╣"},
          {12, "║ 3 ║ ÇEKME KALIPLARI     ║"},
          {13, "╠═══╬═════════════════════╣"},
          {14, "║ 4 ║ KENARLAMA KALIPLARI ║"},
          {15, "╠═══╬═════════════════════╣"},
          {16, "║ 5 ║ YUVARLAMA KALIPLARI ║"},
          {17, "╠═══╬═════════════════════╣"},
          {18, "║ 6 ║ Ç I K I Ş           ║"},
          {19, "╚═══╩═════════════════════╝"},
      },
      21,
      {
          Next::to(dies::cutting::menu),
          Next::to(dies::bending::menu),
          Next::to(dies::drawing::menu),
          Next::to(dies::flanging::menu),
          Next::to(dies::curling::menu),
          Next::to(Frame::Closing),
      },
  };
  return menu;
}

Next run_screen(Console& console, Numbers& numbers, const Next& screen) {
  switch (screen.kind) {
    case Next::Kind::Frame:
      switch (screen.frame) {
        case Frame::Opening: return opening_screen(console);
        case Frame::MainMenu: return menu_screen(console, numbers, main_menu());
        // Never returns, so control can't run on into the break below.
        case Frame::Closing: closing_screen(console);
      }
      break;
    case Next::Kind::Menu: return menu_screen(console, numbers, *screen.menu);
    case Next::Kind::Input: return input_screen(console, numbers, *screen.calc);
    case Next::Kind::Result: return result_screen(console, numbers, *screen.calc);
    case Next::Kind::End: break;
  }
  // Kind::End comes here: the last output is presented before the throw leaves the loop.
  console.present();
  throw ProgramEnd{0};
}

void run(Console& console, Numbers& numbers, Next start) {
  try {
    // One screen at a time: each names the next, nothing nests.
    for (Next n = start;;) n = run_screen(console, numbers, n);
  } catch (const RunTimeError& error) {
    // Ends by throwing ProgramEnd out of this handler, so run never returns.
    error_report(console, error);
  }
}

}  // namespace kalip::shell
