// The program's screens on a terminal it has taken over, on Linux and in
// the Windows console alike.
#pragma once

#include "console/console.h"
#include "dies/main_menu.h"
#include "program/record_file.h"
#include "screens/screens.h"
#include "shell/loop.h"

namespace kalip::program {

// From the opening screen to the closing one; each calculation goes to the
// record, if there is one. An end before that (a break, an error report, a
// signal) comes as an exception, with the terminal still held. With
// `screen_reader` nothing on the screen moves by itself.
inline void run_screens(Terminal& terminal, Clock& clock, RunRecord& record,
                        bool screen_reader = false) {
  Console console(terminal, clock);
  console.screen().still = screen_reader;
  screens::Numbers numbers;
  shell::run(console, numbers, dies::main_menu(), screens::Next::to(screens::Frame::Opening),
             record.recorder());
}

}  // namespace kalip::program
