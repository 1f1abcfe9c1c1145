// The program's screens on a terminal it has taken over, on every
// platform.
#pragma once

#include "console/console.h"
#include "dies/main_menu.h"
#include "screens/screens.h"
#include "shell/loop.h"
#include "shell/record.h"

namespace kalip::program {

// From the opening screen to the closing one; each calculation goes to
// `record`, if there is one. A fresh console and fresh numbers: nothing is
// kept from an earlier run. With `screen_reader` nothing on the screen
// moves by itself. Always ends by an exception (ProgramEnd for a run's own
// end), with the terminal still held.
inline void run_screens(Terminal& terminal, Clock& clock, shell::RecordObserver* record,
                        bool screen_reader = false) {
  Console console(terminal, clock);
  console.screen().still = screen_reader;
  screens::Numbers numbers;
  shell::run(console, numbers, dies::main_menu(), screens::Next::to(screens::Frame::Opening),
             record);
}

}  // namespace kalip::program
